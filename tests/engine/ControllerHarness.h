#pragma once

#include "tests/support/ControllerFixture.h"

#include <QDateTime>
#include <QTimeZone>

namespace dp::test {

// The controller, with a way to set pause reasons that have no fake source.
class TestController final : public WallpaperController {
public:
    using WallpaperController::WallpaperController;
    void forcePauseReasons(PauseReasons reasons) { setPauseReasons(reasons); }
};

// A controller over fakes, with shortcuts for what most controller tests do.
class ControllerHarness : public ControllerFixture {
public:
    explicit ControllerHarness(std::function<void(ControllerHarness&)> before = {})
    {
        if (before)
            before(*this);
        controller = std::make_unique<TestController>(environment());
    }

    // A user file that exists on disk (the library keeps a bookmark of it).
    QString file(const QString& name) { return fakes.writeFile(QStringLiteral("videos/") + name); }

    // Plays a file and lets the load, the player tasks and the readiness reports run.
    void playAndSettle(const QString& url)
    {
        controller->playSingle(url);
        settle();
    }

    // Every player that still exists, newest last.
    std::vector<std::shared_ptr<media::FakeQueuePlayer>> players() const { return media.livePlayers(); }
    std::shared_ptr<media::FakeQueuePlayer> currentPlayer(quint32 displayID) const
    {
        const auto& renderers = controller->renderers();
        const auto it = renderers.find(displayID);
        if (it == renderers.end() || !it->second->slot)
            return nullptr;
        return std::static_pointer_cast<media::FakeQueuePlayer>(it->second->slot->player);
    }
    // Makes every current player show a frame, so the renderers reveal.
    void revealAll()
    {
        for (const auto& [id, renderer] : controller->renderers())
            if (auto player = currentPlayer(id); player && !player->isReadyForDisplay())
                player->becomeReady(Qt::red);
        settle();
    }

    void setLocalTime(int hour, int minute, int second = 0)
    {
        fakes.scheduler.setNow(
            Date::fromDateTime(QDateTime(QDate(2026, 12, 16), QTime(hour, minute, second), QTimeZone::utc())));
    }
    void advance(double seconds)
    {
        fakes.scheduler.advance(seconds);
        settle();
    }

    std::unique_ptr<TestController> controller;
};

} // namespace dp::test
