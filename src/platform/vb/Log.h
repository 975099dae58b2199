#pragma once

#include <QLoggingCategory>

// The program's one log, a category for each layer, so that a layer's messages can be switched on
// or off with QT_LOGGING_RULES (for example "tessary.dao.debug=true" or "tessary.*=false").
Q_DECLARE_LOGGING_CATEGORY(lcVb)
Q_DECLARE_LOGGING_CATEGORY(lcForms)
Q_DECLARE_LOGGING_CATEGORY(lcUi)
Q_DECLARE_LOGGING_CATEGORY(lcDao)
Q_DECLARE_LOGGING_CATEGORY(lcChart)
Q_DECLARE_LOGGING_CATEGORY(lcPlatform) // the other stand-ins: printing, office, help, settings
Q_DECLARE_LOGGING_CATEGORY(lcData)
Q_DECLARE_LOGGING_CATEGORY(lcGraphs)
Q_DECLARE_LOGGING_CATEGORY(lcOutput)
Q_DECLARE_LOGGING_CATEGORY(lcTables)
Q_DECLARE_LOGGING_CATEGORY(lcQueries)
Q_DECLARE_LOGGING_CATEGORY(lcApp)
