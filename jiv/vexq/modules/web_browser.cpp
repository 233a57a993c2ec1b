#include "jiv/vexq/modules/web_browser.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"

namespace {

void tell_user(const QString& text) {
    QMessageBox box(QMessageBox::Information, "Brenvox", text, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

void open_in_browser(const QString& address) {
    const QUrl url(address);
    if (url.host().endsWith(".invalid")) {
        tell_user("No web address is set for this page.");
    } else if (url.scheme() != "http" && url.scheme() != "https") {
        tell_user("This is not a web address: " + address);
    } else if (!QDesktopServices::openUrl(url)) {
        tell_user("No web browser could be started for " + address);
    }
}

void open_configured_address(const std::string& setting, const QString& text) {
    const QString address = QString::fromStdString(cfg_get_value(setting));
    if (address.isEmpty()) {
        tell_user(QString("No web address is set for this page. The INI setting %1 names it.").arg(setting.c_str()));
    } else {
        open_in_browser(address + QString::fromLatin1(QUrl::toPercentEncoding(text)));
    }
}
