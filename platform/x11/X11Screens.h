#pragma once

#include "platform/x11/Screens.h"

class QScreen;

namespace dp {

// The screens Qt knows, primary first. On X each is matched by name with its RandR output, whose id is the
// display ID and whose EDID, when present, gives the UUID.
class X11Screens final : public Screens {
    Q_OBJECT
public:
    explicit X11Screens(QObject* parent = nullptr);
    std::vector<ScreenInfo> screens() const override;

private:
    void follow(QScreen* screen);
};

// The UUID a display's EDID stands for: the same bytes always give the same UUID.
QString uuidFromEdid(const QByteArray& edid);

} // namespace dp
