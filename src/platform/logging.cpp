#include "logging.h"

// Warnings stay on, but nothing logs at that level: what is written here is debug output, off by default.
Q_LOGGING_CATEGORY(lcNet, "velamora.net", QtWarningMsg)
Q_LOGGING_CATEGORY(lcJournal, "velamora.journal", QtWarningMsg)
Q_LOGGING_CATEGORY(lcKeychain, "velamora.keychain", QtWarningMsg)
