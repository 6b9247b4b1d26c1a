#pragma once

#include "platform/foundation/ContentTypes.h"

#include <QString>
#include <map>
#include <optional>

namespace dp {

// Fixed answers for tests: unknown paths are unreadable, unknown extensions name no type.
class FakeContentTypes final : public ContentTypes {
public:
    std::map<QString, QString> fileTypes;      // path → type
    std::map<QString, QString> extensionTypes; // lower-case extension → type

    std::optional<QString> typeOfFile(const QString& path) const override;
    std::optional<QString> typeForFileName(const QString& fileName) const override;
};

} // namespace dp
