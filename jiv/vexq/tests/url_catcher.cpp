#include "jiv/vexq/tests/url_catcher.h"

#include <QDesktopServices>
#include <QUrl>

namespace brenvox_testing {
namespace {

constexpr const char* SCHEMES[] = {"https", "mailto"};

}  // namespace

URL_CATCHER::URL_CATCHER() {
    for (const char* scheme : SCHEMES) {
        QDesktopServices::setUrlHandler(scheme, this, "record");
    }
}

URL_CATCHER::~URL_CATCHER() {
    for (const char* scheme : SCHEMES) {
        QDesktopServices::unsetUrlHandler(scheme);
    }
}

void URL_CATCHER::record(const QUrl& url) {
    m_urls.append(url.toString(QUrl::FullyEncoded));
}

}  // namespace brenvox_testing
