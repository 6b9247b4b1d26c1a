#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace dp {

class StillRequests;
struct StillRequest;

// A video's still, drawn in the item's rectangle: made at `pixelSize` (cut to fit, corners rounded to `radius`
// pixels) by the thumbnail maker, off the interface thread, through the StillRequests the engine holds
// (VideoStillProvider). A change of `url` clears the still at once; a change of size or radius keeps it until the
// new one is there. A still that comes for an earlier request (the view moved on) is dropped. The picture's
// texture belongs to the item's own scene graph node, so nothing of it stays behind when the item goes.
//
// A still about to be cleared for another video is announced (`stillLeaving`), so that a view can keep showing
// it in another VideoStill (`hold`) while it fades out.
class VideoStillItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(VideoStill)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(QSizeF pixelSize READ pixelSize WRITE setPixelSize NOTIFY pixelSizeChanged)
    Q_PROPERTY(bool hasStill READ hasStill NOTIFY hasStillChanged)

public:
    explicit VideoStillItem(QQuickItem* parent = nullptr);
    ~VideoStillItem() override;

    const QString& url() const { return url_; }
    void setUrl(const QString& url);
    qreal radius() const { return radius_; }
    void setRadius(qreal radius);
    QSizeF pixelSize() const { return pixelSize_; }
    void setPixelSize(QSizeF size);
    bool hasStill() const { return !image_.isNull(); }

    // Shows the still `other` shows now (nothing when it has none), until released or given a video.
    Q_INVOKABLE void hold(dp::VideoStillItem* other);
    Q_INVOKABLE void release();

signals:
    void urlChanged();
    void radiusChanged();
    void pixelSizeChanged();
    void hasStillChanged();
    // A still came: `made` when it had to be made (the thumbnail maker had none ready), so a view may fade it in.
    void stillArrived(bool made);
    // The still is about to be cleared, as the item was given another video.
    void stillLeaving();

protected:
    void componentComplete() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void request();
    void callOff();
    void receive(std::optional<QImage> still, bool made);
    void setImage(QImage image);

    QString url_;
    qreal radius_ = 0;
    QSizeF pixelSize_;
    QImage image_;
    bool imageChanged_ = false;
    quint64 generation_ = 0;
    QPointer<StillRequests> requests_;
    std::shared_ptr<StillRequest> current_;
};

} // namespace dp
