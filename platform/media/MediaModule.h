#pragma once

#include "platform/foundation/Executor.h"
#include "platform/foundation/Scheduler.h"
#include "platform/media/QueuePlayer.h"

#include <QString>
#include <memory>
#include <thread>

namespace dp::media {

// The program's media engine (FFmpeg and PulseAudio) lives in a module of its own, loaded at run time: FFmpeg's
// libraries bring about 140 more shared libraries, whose loading would otherwise hold up the start of the program
// before its first line runs. Loading runs on a thread of its own, beside the rest of the launch. The module
// stays loaded until the process ends (objects it made may outlive the engine).
class MediaModule {
public:
    // Starts loading the module at `path`.
    explicit MediaModule(QString path);
    ~MediaModule();
    MediaModule(const MediaModule&) = delete;
    MediaModule& operator=(const MediaModule&) = delete;

    // Where the module lies for a program in `executableDirectory`: <prefix>/lib/driftpane beside <prefix>/bin.
    static QString pathBeside(const QString& executableDirectory);

    // Waits for the module and makes its engine. When the module could not be loaded, an engine that plays
    // nothing: every asset fails to load and no player ever shows a picture.
    std::unique_ptr<MediaEngine> makeEngine(Scheduler& scheduler, Executor& background);
    // Waits for the module; why it could not be loaded, or empty.
    QString error();

private:
    using Factory = MediaEngine* (*)(Scheduler&, Executor&);

    void waitForLoading();

    const QString path_;
    std::thread loader_;
    Factory factory_ = nullptr;
    QString error_;
};

} // namespace dp::media
