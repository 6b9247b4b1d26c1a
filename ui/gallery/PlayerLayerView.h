#pragma once

#include "platform/media/VideoFrame.h"
#include "ui/gallery/LoopingPreviewPlayer.h"

#include <QPointer>
#include <QQuickItem>
#include <memory>

namespace dp {

// Shows a preview's video over black, filling the item with the aspect ratio kept and the overflow cropped (or as
// `gravity` says), clipped to the item. The preview decodes and scales its frames to the item's pixel size on its
// own thread; a new frame only replaces this item's texture. New frames are presented through the window's
// FrameSharing, so that the window's other moving things draw in the same frames. A size change shows at once,
// without animation: the picture on screen is laid out for the new size until the preview's next frame, made at
// that size, comes.
//
// With a corner `radius` the view is a rounded rectangle: the black and the picture are cut to it (nothing is
// drawn outside), as one picture made from each frame.
//
// Handing the view the preview it already shows changes nothing; another preview replaces it. The view never
// stops a preview: stopping is its owner's business. A stopped or dropped preview leaves black, unless the view
// `holdsPicture`: then its last picture stays (to fade out, say) until the view is hidden or given another preview.
// `hasPicture` tells whether the view shows a picture of its preview (or holds one), not just black.
class PlayerLayerView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(dp::LoopingPreviewPlayer* player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(Gravity gravity READ gravity WRITE setGravity NOTIFY gravityChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool holdsPicture READ holdsPicture WRITE setHoldsPicture NOTIFY holdsPictureChanged)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY hasPictureChanged)
public:
    enum class Gravity {
        ResizeAspectFill = int(media::VideoGravity::resizeAspectFill),
        ResizeAspect = int(media::VideoGravity::resizeAspect),
        Resize = int(media::VideoGravity::resize),
    };
    Q_ENUM(Gravity)

    explicit PlayerLayerView(QQuickItem* parent = nullptr);
    ~PlayerLayerView() override;

    LoopingPreviewPlayer* player() const { return player_; }
    void setPlayer(LoopingPreviewPlayer* player);
    Gravity gravity() const { return gravity_; }
    void setGravity(Gravity gravity);
    qreal radius() const { return radius_; }
    void setRadius(qreal radius);
    bool holdsPicture() const { return holdsPicture_; }
    void setHoldsPicture(bool holds);
    bool hasPicture() const { return frame_ != nullptr; }

signals:
    void playerChanged();
    void gravityChanged();
    void radiusChanged();
    void holdsPictureChanged();
    void hasPictureChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void takeFrame();
    void showFrame(std::shared_ptr<const media::VideoFrame> frame);
    void dropPicture();
    void tellOutputSize();
    QSize pixelSize() const;
    QSGNode* updateRoundedNode(QSGNode* oldNode, QSize pixels, bool showsFrame);

    QPointer<LoopingPreviewPlayer> player_;
    Gravity gravity_ = Gravity::ResizeAspectFill;
    qreal radius_ = 0;
    bool holdsPicture_ = false;
    std::shared_ptr<const media::VideoFrame> frame_;
    // A new frame waiting to be shown in a frame the window shares with another preview.
    std::shared_ptr<const media::VideoFrame> heldFrame_;
};

} // namespace dp
