#pragma once

#include "platform/foundation/FileUserDefaults.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/QtScheduler.h"

#include <QObject>

namespace dp {

// The real base services of the running program, chosen here and nowhere else.
class ProgramFoundation {
public:
    ProgramFoundation(QObject* mainThreadContext, const QString& executableDirectory);

    Foundation foundation();

private:
    Syslog log_;
    QtScheduler scheduler_;
    Locations locations_;
    ThreadPoolExecutor background_;
    FileUserDefaults defaults_; // written on the worker pool, waiting for its last write when it goes
    FileBookmarks bookmarks_;
    MimeContentTypes contentTypes_;
    SystemRandom random_;
};

} // namespace dp
