#pragma once

#include "library/PresetLibrary.h"
#include "platform/media/FakeMedia.h"
#include "tests/ui/support/DashboardFakes.h"
#include "ui/gallery/GalleryServices.h"

#include <memory>

namespace dp::test {

// The gallery's services over the engine on fakes, with previews on a fake media engine of their own and the
// bundle's presets written as files (less those named `missing`).
class GalleryFakes {
public:
    explicit GalleryFakes(const QStringList& missing = {})
    {
        for (const LivePreset& preset : fakes.fixture.presets.presets())
            if (!missing.contains(preset.filename))
                fakes.fixture.fakes.writeFile(QStringLiteral("bundle/LivePresets/") + preset.filename);
        gallery = std::make_unique<GalleryServices>(GalleryServices::Parts{
            fakes.fixture.presets, fakes.fixture.fakes.locations, previews, *fakes.thumbnails, scheduler(),
            *fakes.fixture.monitor});
    }

    ManualScheduler& scheduler() { return fakes.fixture.fakes.scheduler; }
    const LivePreset& preset(int row) const { return fakes.fixture.presets.presets().at(row); }

    DashboardFakes fakes;
    media::FakeMediaEngine previews{&fakes.fixture.fakes.scheduler};
    std::unique_ptr<GalleryServices> gallery;
};

} // namespace dp::test
