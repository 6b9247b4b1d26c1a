#pragma once

#include <QString>
#include <optional>

namespace dp {

// Where the program keeps and finds its files.
class Locations {
public:
    // `dataHome`: the user's data folder ($XDG_DATA_HOME), empty when there is none; `configHome`: the user's
    // configuration folder ($XDG_CONFIG_HOME); `bundle`: the program's shared resources; `temporaryParent`: where
    // the private temporary folder is made.
    Locations(QString dataHome, QString configHome, QString bundle, QString temporaryParent);

    // From the environment, with the bundle found relative to the executable (<prefix>/share/driftpane).
    static Locations fromEnvironment(const QString& executableDirectory);

    // The user's Application Support equivalent (not the program's own folder in it); nothing when unknown.
    std::optional<QString> applicationSupportDirectory() const;
    // The program's own folder: Application Support, then "Driftpane".
    std::optional<QString> programDataDirectory() const;
    const QString& configDirectory() const { return configHome_; }
    const QString& bundleDirectory() const { return bundle_; }

    // A folder only this user can enter, made with mkdtemp on first use; empty when it can't be made.
    QString privateTemporaryDirectory() const;

    // A resource file of the bundle: <bundle>/<subdirectory>/<name>.<extension> when it is a file.
    std::optional<QString> bundleResource(const QString& name, const QString& extension,
                                          const QString& subdirectory = QString()) const;

private:
    QString dataHome_;
    QString configHome_;
    QString bundle_;
    QString temporaryParent_;
    mutable QString temporary_;
};

// A path made absolute with "." and ".." components and repeated separators resolved, without touching the file
// system (links are not followed).
QString standardizedPath(const QString& path);

// True when `path` is `folder` itself or lies inside it, comparing whole path components.
bool isPathInside(const QString& path, const QString& folder);

} // namespace dp
