#pragma once

#include "platform/compositor/Layer.h"

#include <QFont>
#include <QPointF>
#include <QString>

namespace dp {

enum class TextAlignment { left, center, right };

// A line of text drawn from the top of the layer, with an optional soft shadow. `contentVersion` changes with
// every change of what the text looks like, so that a drawn picture of it can be kept until then.
class TextLayer final : public Layer {
public:
    static std::shared_ptr<TextLayer> make(AnimationClock& clock);

    const QString& string() const { return string_; }
    void setString(const QString& text);
    // The font's weight and size in points; the family is the system's.
    QFont::Weight fontWeight() const { return weight_; }
    void setFontWeight(QFont::Weight weight);
    double fontSize() const { return fontSize_; }
    void setFontSize(double size);
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment);
    QColor foregroundColor() const { return foreground_; }
    void setForegroundColor(const QColor& colour);
    QColor shadowColor() const { return shadowColor_; }
    void setShadowColor(const QColor& colour);
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double opacity);
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double radius);
    QPointF shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(QPointF offset);
    bool truncates() const { return truncates_; }
    void setTruncates(bool truncates);
    void setContentsScale(double scale) override;

    quint64 contentVersion() const { return version_; }

private:
    explicit TextLayer(AnimationClock& clock) : Layer(clock, LayerKind::text) {}
    void contentChanged();

    QString string_;
    QFont::Weight weight_ = QFont::Normal;
    double fontSize_ = 36;
    TextAlignment alignment_ = TextAlignment::left;
    QColor foreground_ = Qt::white;
    QColor shadowColor_ = Qt::black;
    double shadowOpacity_ = 0;
    double shadowRadius_ = 3;
    QPointF shadowOffset_{0, -3};
    bool truncates_ = false;
    quint64 version_ = 0;
};

} // namespace dp
