#pragma once

#include "platform/foundation/Scheduler.h"
#include "platform/media/QueuePlayer.h"

#include <QString>
#include <memory>

namespace dp::media {

// What the program plays with when its media module is missing or broken: every asset fails to load, giving
// `reason`, and no player ever shows a picture.
class UnavailableMediaEngine final : public MediaEngine {
public:
    UnavailableMediaEngine(Scheduler& scheduler, QString reason) : scheduler_(scheduler), reason_(std::move(reason)) {}

    std::shared_ptr<Asset> makeAsset(const QString& path) override;
    std::shared_ptr<QueuePlayer> makePlayer() override;

private:
    Scheduler& scheduler_;
    const QString reason_;
};

} // namespace dp::media
