#pragma once

#include <QObject>
#include <QStringList>

class QUrl;

namespace brenvox_testing {

// While it lives, records the https and mailto addresses that would have gone to the desktop.
class URL_CATCHER : public QObject {
    Q_OBJECT

public:
    URL_CATCHER();
    ~URL_CATCHER() override;

    // Fully encoded, the oldest first.
    const QStringList& urls() const { return m_urls; }

public Q_SLOTS:
    void record(const QUrl& url);

private:
    QStringList m_urls;
};

}  // namespace brenvox_testing
