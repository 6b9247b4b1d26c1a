/*
 * Loads the media module on a thread the constructor starts, and makes its engine once loading is
 * over. The loader thread alone writes factory_ and error_; error(), makeEngine() and the
 * destructor each join it first through waitForLoading, so they read those fields only after it
 * has finished. When loading failed, makeEngine hands back an engine that plays nothing and
 * carries the reason.
 */
#include "platform/media/MediaModule.h"

#include "platform/media/MediaModuleInterface.h"
#include "platform/media/UnavailableMedia.h"
#include "platform/foundation/StepLog.h"

#include <QDir>
#include <QFile>
#include <dlfcn.h>

namespace dp::media {

MediaModule::MediaModule(QString path) : path_(std::move(path))
{
    // The thread uses `this`; the destructor joins it, so it never runs on after the object is
    // gone.
    loader_ = std::thread([this] {
        // Everything is bound now, here, rather than on first use on the threads that play.
        void* handle = ::dlopen(QFile::encodeName(path_).constData(), RTLD_NOW | RTLD_LOCAL);
        // dlerror may give null, and the reason is then left empty after the prefix.
        if (!handle) {
            const char* reason = ::dlerror();
            error_ = QStringLiteral("The video module could not be loaded: ") + QString::fromLocal8Bit(reason ? reason : "");
            return;
        }
        // A module built for another interface lacks this symbol, so dlsym gives null and the
        // error below is set.
        factory_ = reinterpret_cast<Factory>(::dlsym(handle, mediaModuleFactoryName));
        logStep("media-module-loaded");
        if (!factory_)
            error_ = QStringLiteral("The video module ") + path_ + QStringLiteral(" does not fit this program.");
    });
}

MediaModule::~MediaModule()
{
    waitForLoading();
}

QString MediaModule::pathBeside(const QString& executableDirectory)
{
    // For "/usr/bin" this gives "/usr/lib/driftpane/driftpane-media.so", cleanPath having resolved
    // the "..".
    return QDir::cleanPath(executableDirectory + QStringLiteral("/../lib/driftpane/driftpane-media.so"));
}

void MediaModule::waitForLoading()
{
    // After the first join the thread is no longer joinable, so later calls return at once.
    if (loader_.joinable())
        loader_.join();
}

QString MediaModule::error()
{
    waitForLoading();
    return error_;
}

std::unique_ptr<MediaEngine> MediaModule::makeEngine(Scheduler& scheduler, Executor& background)
{
    waitForLoading();
    if (MediaEngine* engine = factory_ ? factory_(scheduler, background) : nullptr)
        return std::unique_ptr<MediaEngine>(engine);
    // The fixed text covers a factory that returned null with no error recorded.
    return std::make_unique<UnavailableMediaEngine>(scheduler, error_.isEmpty() ? QStringLiteral("No video module.") : error_);
}

} // namespace dp::media
