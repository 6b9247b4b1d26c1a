#pragma once

#include "platform/x11/Screens.h"

#include <vector>

namespace dp {

// Screens for tests: set the list, then announce the change.
class FakeScreens final : public Screens {
    Q_OBJECT
public:
    std::vector<ScreenInfo> list;
    std::vector<ScreenInfo> screens() const override { return list; }
    void change(std::vector<ScreenInfo> newList)
    {
        list = std::move(newList);
        emit parametersChanged();
    }
};

} // namespace dp
