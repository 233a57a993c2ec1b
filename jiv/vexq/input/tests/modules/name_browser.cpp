// A name browser that chooses as many names as the picker's property "pick" says. They are literals, whose characters
// vanish with the module.
#include <QStringList>
#include <QVariant>
#include <QWidget>

extern "C" Q_DECL_EXPORT void nestrel_dyn_name_browser_dialog_widget(QWidget* picker, QStringList* names) {
    const QStringList all = {QStringLiteral("top|a"), QStringLiteral("top|b"), QStringLiteral("top|c")};
    *names = all.mid(0, picker->property("pick").toInt());
}
