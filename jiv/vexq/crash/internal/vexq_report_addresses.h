// Where problem reports go. Each address is an INI setting, whose default lies under the reserved domain ".invalid".
#pragma once

#include <QString>

// The bug tracker's page for a new report, with the query that names product and release.
QString vexq_get_new_report_address();

// The same with a title and a description filled in, cut to the 2000 characters that browsers are sure to take.
QString vexq_get_new_report_address(const QString& title, const QString& description);

// A "mailto:" address for a report to the bug tracker.
QString vexq_get_report_mail_address(const QString& body);

QString vexq_get_privacy_policy_address();
