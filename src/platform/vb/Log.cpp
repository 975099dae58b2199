/*
 * Defines the category objects the layers log under; the quoted name is what filter rules match,
 * so a renamed category no longer answers to rules already set.
 */
#include "vb/Log.h"

Q_LOGGING_CATEGORY(lcVb, "tessary.vb")
Q_LOGGING_CATEGORY(lcForms, "tessary.forms")
Q_LOGGING_CATEGORY(lcUi, "tessary.ui")
Q_LOGGING_CATEGORY(lcDao, "tessary.dao")
Q_LOGGING_CATEGORY(lcChart, "tessary.chart")
Q_LOGGING_CATEGORY(lcPlatform, "tessary.platform")
Q_LOGGING_CATEGORY(lcData, "tessary.data")
Q_LOGGING_CATEGORY(lcGraphs, "tessary.graphs")
Q_LOGGING_CATEGORY(lcOutput, "tessary.output")
Q_LOGGING_CATEGORY(lcTables, "tessary.tables")
Q_LOGGING_CATEGORY(lcQueries, "tessary.queries")
Q_LOGGING_CATEGORY(lcApp, "tessary.app")
