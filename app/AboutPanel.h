#pragma once

#include <QDialog>
#include <QLatin1StringView>

namespace dp {

// A small window about the program: its icon, name, version and a line of credits.
class AboutPanel final : public QDialog {
    Q_OBJECT
public:
    static constexpr QLatin1StringView credits{"Cinematic live wallpapers for Linux."};

    explicit AboutPanel(QWidget* parent = nullptr);
};

// Shows the About panel and brings it to the front; there is one at most, made when asked for and gone when closed.
void showAboutPanel();

} // namespace dp
