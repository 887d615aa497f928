#pragma once

#include <QLoggingCategory>

// Our own categories, silent unless switched on (QT_LOGGING_RULES="velamora.*.debug=true"), for a field report of what
// happened to requests, saves and the keychain. They name addresses, statuses, sizes and outcomes, never a key, a
// prompt, an answer or a reading's text.
Q_DECLARE_LOGGING_CATEGORY(lcNet)
Q_DECLARE_LOGGING_CATEGORY(lcJournal)
Q_DECLARE_LOGGING_CATEGORY(lcKeychain)
