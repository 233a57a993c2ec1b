#include "jiv/vexq/crash/internal/vexq_report_addresses.h"

#include <QUrl>

#include "jiv/vexq/internal/vexq_check.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/ver/ver_build.h"

namespace {

constexpr int LONGEST_ADDRESS = 2000;
constexpr int ESCAPE_LENGTH = 3;  // "%XX"

QString configured(const char* setting, const char* default_address) {
    return QString::fromStdString(cfg_get_value_as<std::string>(setting, default_address));
}

void encode_for_bug_tracker(QString* string_to_encode) {
    VEXQ_CHECK(string_to_encode != 0);
    QString& text = *string_to_encode;
    text.replace('%', "%25").replace('\t', "%09").replace('\n', "%0A");
    text = text.simplified();
    text.replace('+', "%2B").replace(' ', '+').replace('&', "%26").replace('#', "%23");
}

QString query_item(const char* key, QString value) {
    encode_for_bug_tracker(&value);
    return QString(key) + '=' + value;
}

// Never cuts through an escape or a character.
QString truncated(const QString& address) {
    if (address.size() <= LONGEST_ADDRESS) {
        return address;
    }
    const QString mark = "+<TEXT TRUNCATED>";
    int length = LONGEST_ADDRESS - mark.size();
    if (const int escape = address.lastIndexOf('%', length - 1); escape + ESCAPE_LENGTH > length) {
        length = escape;
    } else if (address[length].isLowSurrogate()) {
        --length;
    }
    return address.left(length) + mark;
}

}  // namespace

QString vexq_get_new_report_address() {
    const QString page = configured("vexq_bug_tracker_url", "https://bugs.brenvox.invalid/new");
    return page + (page.contains('?') ? '&' : '?') + "family=Brenvox&" +
           query_item("release", ver_get_version().c_str()) + "&bug.report_type=product_defect";
}

QString vexq_get_new_report_address(const QString& title, const QString& description) {
    return truncated(vexq_get_new_report_address() + '&' + query_item("title", title) + '&' +
                     query_item("description", description));
}

QString vexq_get_report_mail_address(const QString& body) {
    return "mailto:" + configured("vexq_bug_tracker_email", "bugs@brenvox.invalid") +
           "?subject=Brenvox Crash Report&body=" + QString::fromLatin1(QUrl::toPercentEncoding(body));
}

QString vexq_get_privacy_policy_address() {
    return configured("vexq_privacy_policy_url", "https://www.brenvox.invalid/privacy");
}
