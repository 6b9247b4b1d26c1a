/*
 * Builds the program's base services and hands them out as one Foundation. The defaults file lives
 * under the config directory, logging through log_ and writing on background_, both declared, and
 * so built, before defaults_.
 */
#include "app/ProgramFoundation.h"

namespace dp {

ProgramFoundation::ProgramFoundation(QObject* mainThreadContext, const QString& executableDirectory)
    : scheduler_(mainThreadContext), locations_(Locations::fromEnvironment(executableDirectory)),
      defaults_(locations_.configDirectory() + QStringLiteral("/Driftpane/defaults.json"),
                [this](const QString& line) { log_.write(line); }, &background_)
{
}

Foundation ProgramFoundation::foundation()
{
    return Foundation{scheduler_, defaults_, bookmarks_, contentTypes_, locations_, log_, random_, background_};
}

} // namespace dp
