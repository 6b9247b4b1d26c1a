/*
 * Checks that MimeContentTypes::typeOfFileOrName, combined with ContentTypes::isMovieType, accepts
 * movie files and names and rejects everything else. Each existing case gets its file written
 * first, with a few bytes in it, and is then asked for its type.
 */
#include "platform/foundation/ContentTypes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dp;

TEST(ContentTypes, MoviesPassAndOtherFilesDoNot)
{
    QTemporaryDir dir;
    MimeContentTypes types;
    struct Case {
        const char* name;
        bool exists;
        bool movie;
    };
    // An absent file is judged by its name alone, so gone.mov still counts as a movie. The
    // folder.mp4 directory does not count, despite its extension.
    const Case cases[] = {
        {"clip.mp4", true, true},     {"clip.mov", true, true},   {"clip.m4v", true, true},
        {"CLIP.MOV", true, true},     {"notes.txt", true, false}, {"photo.png", true, false},
        {"gone.mov", false, true},    {"gone.txt", false, false}, {"folder.mp4", false, false},
    };
    // The folder is made before the loop, so its case finds a directory at that path rather than
    // nothing.
    QDir(dir.path()).mkdir("folder.mp4");
    for (const Case& c : cases) {
        const QString path = dir.path() + "/" + c.name;
        if (c.exists) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("\x00\x00\x00\x18", 4);
        }
        const auto type = types.typeOfFileOrName(path);
        EXPECT_EQ(type && ContentTypes::isMovieType(*type), c.movie) << c.name << " " << qPrintable(type.value_or("-"));
    }
}
