#include "jiv/vexq/icons/vexq_icons.h"

#include "jiv/vexq/icons/internal/vexq_icon_table.h"
#include "jiv/vexq/internal/vexq_name_index.h"

namespace {

QIcon build_icon(const VEXQ_ICON_ROW& row) {
    QIcon icon;
    if (row.toggle_size != 0) {
        const QSize size(row.toggle_size, row.toggle_size);
        icon.addFile(row.files[0], size, QIcon::Normal, QIcon::Off);
        icon.addFile(row.files[1], size, QIcon::Normal, QIcon::On);
    } else {
        for (const char* path : row.paths()) {
            icon.addFile(path);
        }
    }
    return icon;
}

QMap<int, QIcon> build_icons() {
    QMap<int, QIcon> icons;
    int value = 0;
    for (const VEXQ_ICON_ROW& row : VEXQ_ICON_ROWS) {
        icons[++value] = build_icon(row);
    }
    return icons;
}

}  // namespace

QIcon vexq_get_icon(VEXQ_ICON_ENUM icon) {
    static const QMap<int, QIcon> cache = build_icons();
    const auto found = cache.find(icon);
    return found != cache.end() ? *found : QIcon();
}

VEXQ_ICON_ENUM vexq_get_icon_enum(const QString& name) {
    static const auto index = vexq_index_by_name<VEXQ_ICON_ENUM>(VEXQ_ICON_ROWS);
    return index.value(name, VEXQ_ICON_NONE);
}

QStringList vexq_get_icon_file_names(VEXQ_ICON_ENUM icon) {
    if (icon < 1 || icon > VEXQ_ICON_COUNT) {
        return {};
    }
    const auto paths = VEXQ_ICON_ROWS[icon - 1].paths();
    return QStringList(paths.begin(), paths.end());
}
