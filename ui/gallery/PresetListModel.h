#pragma once

#include "library/LivePreset.h"

#include <QAbstractListModel>
#include <QList>
#include <QVariantMap>

namespace dp {

// What the gallery's views show of a preset, by name: filename, title, subtitle, category (its label),
// categoryCaption (the label in capitals), symbol (the category's), resolution, duration, fileSize, and the
// colours heroFirst, heroSecond, placeholderFirst and placeholderSecond.
QVariantMap presetInfo(const LivePreset& preset);

// The presets of the gallery's grid, one row each, with the fields of presetInfo as roles and all of them as the
// role "preset". A new list of presets
// (another category) removes the rows that went and inserts the ones that came, so the rows that stay keep their
// delegates.
class PresetListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<LivePreset>& presets() const { return presets_; }
    // The new list must keep the order of the rows that stay (as every category of one catalogue does).
    void setPresets(const QList<LivePreset>& presets);

private:
    QList<LivePreset> presets_;
};

} // namespace dp
