#pragma once

#include "ui/gallery/GalleryServices.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace dp {

// A preset's poster: a still of its video from the thumbnail maker (at most 640 pixels, shared through its
// cache), filling the item with its aspect ratio kept and the overflow cut off evenly, its corners rounded to
// `radius`. Until the still is there (or when it can't be made) the item draws nothing and `ready` is false, so
// the placeholder under it shows. It is asked for when the item comes into a window and again whenever the
// preset changes; a still that could not be made is asked for again when the item next comes into view. A still
// that comes after the item left its window or changed preset is dropped.
class PresetPoster : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(dp::GalleryServices* gallery READ gallery WRITE setGallery NOTIFY galleryChanged)
    Q_PROPERTY(QString filename READ filename WRITE setFilename NOTIFY filenameChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool ready READ isReady NOTIFY readyChanged)
public:
    static constexpr double thumbnailSize = 640;

    explicit PresetPoster(QQuickItem* parent = nullptr);
    ~PresetPoster() override;

    GalleryServices* gallery() const { return gallery_; }
    void setGallery(GalleryServices* gallery);
    const QString& filename() const { return filename_; }
    void setFilename(const QString& filename);
    qreal radius() const { return radius_; }
    void setRadius(qreal radius);
    bool isReady() const { return !still_.isNull(); }

    // The still as drawn for a picture of `pixels`: scaled to cover it, centred, corners rounded to `radius`
    // pixels, transparent outside them.
    static QImage coverPicture(const QImage& still, QSize pixels, qreal radius);

signals:
    void galleryChanged();
    void filenameChanged();
    void radiusChanged();
    void readyChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    // Asks for the still when the item is in a window and has a preset, dropping any earlier request.
    void load();
    void setStill(const QImage& still);

    QPointer<GalleryServices> gallery_;
    QString filename_;
    qreal radius_ = 0;
    QImage still_;
    QImage picture_;
    bool pictureIsNew_ = false;
    quint64 request_ = 0; // the request whose answer is wanted; older answers are dropped
    bool waiting_ = false; // for the answer to request_
};

} // namespace dp
