#pragma once

#include "platform/x11/Screens.h"

#include <optional>

class QScreen;

namespace dp {

// The screens Qt knows, primary first. On X each is matched by name with its RandR output, whose id is the
// display ID and whose EDID, when present, gives the UUID. The list is made once and kept until the screens
// change (a screen added or removed, the primary screen, a geometry or a resolution changed), so asking for it
// costs no round trip to the X server in between.
class X11Screens final : public Screens {
    Q_OBJECT
public:
    explicit X11Screens(QObject* parent = nullptr);
    std::vector<ScreenInfo> screens() const override;

    // How many times the list was made (each time asking RandR).
    int listsMade() const { return listsMade_; }

private:
    void follow(QScreen* screen);
    void changed();
    std::vector<ScreenInfo> makeList() const;

    mutable std::optional<std::vector<ScreenInfo>> list_;
    mutable int listsMade_ = 0;
};

// The UUID a display's EDID stands for: the same bytes always give the same UUID.
QString uuidFromEdid(const QByteArray& edid);

} // namespace dp
