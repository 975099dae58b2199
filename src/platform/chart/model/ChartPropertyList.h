/*
 * Holds tables of rows that produce nothing until a macro is passed in as X; each row then becomes
 * one call of that macro, so one list can yield declarations, storage or checks. The list macros
 * feed the Q_PROPERTY macros at the end, which turn a row into a property with a getter of the
 * same name and a setter prefixed with set. A new row therefore obliges the classes that expand
 * the lists to supply both accessors. Every row but a list's last ends in a backslash, and a //
 * comment between rows would swallow or cut off the rest. Limits are plain numbers: GraphType's 21
 * matches GraphType::Scatter3D, so a further kind needs a higher limit here too.
 */
#pragma once

// The chart's plain scalar properties as lists, so that the model, the widget facade, the Q_PROPERTY
// declarations and the table-driven tests all come from one place. Properties with behaviour of their
// own (the set and point counts, the current cell, the per-set statistics, the font group and the
// geometry) are written out by hand in ChartModel and ChartControl.

// Whole-number properties: X(name, lowest, highest, default). Writes outside the range raise 380;
// real writes are rounded half to even first.
#define TESSARY_CHART_INT_PROPERTIES(X)                                                                      \
    X(GraphType, 1, 21, 6)                                                                                   \
    X(GraphStyle, 0, 63, 0)                                                                                  \
    X(AutoInc, 0, 1, 1)                                                                                      \
    X(XAxisStyle, 0, 2, 0)                                                                                   \
    X(YAxisStyle, 0, 2, 0)                                                                                   \
    X(ZAxisStyle, 0, 2, 0)                                                                                   \
    X(ZAxisTicks, 0, 32767, 0)                                                                               \
    X(YAxisUse, 0, 2, 0)                                                                                     \
    X(YAxisPos, 1, 2, 1)                                                                                     \
    X(YAxisMinorTicks, 0, 1, 0)                                                                              \
    X(TickEvery, 1, 32767, 1)                                                                                \
    X(LabelEvery, 1, 32767, 1)                                                                               \
    X(Palette, 0, 7, 0)                                                                                      \
    X(SurfaceColorMin, 0, 79, 16)                                                                            \
    X(SurfaceColorMax, 0, 79, 79)                                                                            \
    X(Elevation, -90, 90, 20)                                                                                \
    X(Perspective, 0, 100, 15)                                                                               \
    X(Rotation, -360, 360, 45)                                                                               \
    X(OverlayGraph, 0, 2, 0)                                                                                 \
    X(OverlayGraphStyle, 0, 6, 0)                                                                            \
    X(OverlayThickLines, 0, 1, 0)                                                                            \
    X(OverlayPattern, 0, 7, 0)                                                                               \
    X(OverlayTrendSets, 0, 31, 0)                                                                            \
    X(ThickLines, 0, 1, 0)                                                                                   \
    X(PatternedLines, 0, 1, 0)                                                                               \
    X(ForegroundUse, 0, 15, 0)                                                                               \
    X(SmartLabels, 0, 1, 0)                                                                                  \
    X(LegendPos, 0, 4, 0)                                                                                    \
    X(Background, 0, 32767, 15)                                                                              \
    X(LabelXType, 0, 1, 0)                                                                                   \
    X(ClickStartMode, 0, 3, 0)                                                                               \
    X(PointLabelMode, 0, 3, 0)                                                                               \
    X(ClickAction, 0, 3, 0)                                                                                  \
    X(BoundSettingA, -32768, 32767, 0)                                                                       \
    X(BoundSettingB, -32768, 32767, 0)                                                                       \
    X(BoundSettingC, -32768, 32767, 0)                                                                       \
    X(MapFormat, 0, 0, 0)                                                                                    \
    X(Hot, 0, 1, 0)                                                                                          \
    X(RandomData, 0, 1, 0)                                                                                   \
    X(PrintStyle, 0, 3, 1)                                                                                   \
    X(LeftTitleStyle, 0, 1, 0)                                                                               \
    X(RightTitleStyle, 0, 1, 0)                                                                              \
    X(FontUse, 0, 4, 0)

// Whole-number properties kept per set and acting on ThisSet: X(name, lowest, highest, default).
#define TESSARY_CHART_SET_INT_PROPERTIES(X)                                                                  \
    X(TrendSets, 0, 31, 0)                                                                                   \
    X(CurveType, 0, 12, 0)                                                                                   \
    X(CurveOrder, -1, 32767, 2)

// Real-valued properties: X(name, default).
#define TESSARY_CHART_REAL_PROPERTIES(X)                                                                     \
    X(YAxisMax, 0.0)                                                                                         \
    X(YAxisMin, 0.0)

// Text properties without rules of their own: X(name, default).
#define TESSARY_CHART_TEXT_PROPERTIES(X)                                                                     \
    X(GraphTitle, "")                                                                                        \
    X(LeftTitle, "")                                                                                         \
    X(BottomTitle, "")                                                                                       \
    X(RightTitle, "")                                                                                        \
    X(LabelXDateStart, "")                                                                                   \
    X(LabelXDateInc, "0000:00:01")                                                                           \
    X(BoundXField, "")                                                                                       \
    X(XFieldName, "")                                                                                        \
    X(FirstYFieldName, "")                                                                                   \
    X(GraphFile, "")                                                                                         \
    X(GraphName, "")                                                                                         \
    X(ImageFile, "")                                                                                         \
    X(MapFile, "")                                                                                           \
    X(MapName, "")

// The dictionary's scalar properties as Qt properties under their verbatim names, declared alike by
// the model and by the widget that fronts it.
#define TESSARY_Q_INT(name, lo, hi, def) Q_PROPERTY(int name READ name WRITE set##name)
// Takes two parameters because rows of the real list have two; a row with a range would not fit
// it. X(YAxisMax, 0.0) becomes Q_PROPERTY(double YAxisMax READ YAxisMax WRITE setYAxisMax), the ##
// joining set and the name into one token. The default is dropped, since a Qt property declaration
// has no place for it; code that needs the starting value must expand the list with a macro of its
// own. The name is joined exactly as spelled, capital included, so the setter is setYAxisMax, and
// the getter has no prefix.
#define TESSARY_Q_REAL(name, def) Q_PROPERTY(double name READ name WRITE set##name)
// Works on rows of the same two-part shape as the real ones, but declares a QString.
// X(LabelXDateInc, "0000:00:01") becomes a property read by LabelXDateInc() and written by
// setLabelXDateInc(), and the quoted default is again left out. This header includes nothing, so
// QString and Q_PROPERTY must already be known where the declarations are expanded. LabelText and
// LabelXFormat are strings too, but they are declared by hand in the macro below; adding either to
// the text list as well would declare it twice.
#define TESSARY_Q_TEXT(name, def) Q_PROPERTY(QString name READ name WRITE set##name)
// Belongs inside the body of a Q_OBJECT class. Each list receives the bare name of a declaring
// macro, which expands only once the list puts a row's arguments after it: X(Elevation, -90, 90,
// 20) turns into TESSARY_Q_INT(Elevation, -90, 90, 20) and then into the property. Per-set
// integers share TESSARY_Q_INT because their rows have the same four parts, so nothing in the
// declaration shows that TrendSets, CurveType and CurveOrder depend on ThisSet; select the set
// before reading or writing them. Qt numbers properties in declaration order, so moving a row
// shifts the indexes after it, while lookup by name is unaffected. No NOTIFY signal is declared,
// so Qt bindings are not told of changes.
#define TESSARY_CHART_Q_PROPERTIES                                                                           \
    TESSARY_CHART_INT_PROPERTIES(TESSARY_Q_INT)                                                              \
    TESSARY_CHART_SET_INT_PROPERTIES(TESSARY_Q_INT)                                                          \
    TESSARY_CHART_REAL_PROPERTIES(TESSARY_Q_REAL)                                                            \
    TESSARY_CHART_TEXT_PROPERTIES(TESSARY_Q_TEXT)                                                            \
    Q_PROPERTY(bool Visible READ Visible WRITE setVisible)                                                   \
    Q_PROPERTY(int NumSets READ NumSets WRITE setNumSets)                                                    \
    Q_PROPERTY(int NumPoints READ NumPoints WRITE setNumPoints)                                              \
    Q_PROPERTY(int ThisSet READ ThisSet WRITE setThisSet)                                                    \
    Q_PROPERTY(int ThisPoint READ ThisPoint WRITE setThisPoint)                                              \
    Q_PROPERTY(double GraphData READ GraphData WRITE setGraphData)                                           \
    Q_PROPERTY(double XPosData READ XPosData WRITE setXPosData)                                              \
    Q_PROPERTY(QString LabelText READ LabelText WRITE setLabelText)                                          \
    Q_PROPERTY(int ColorData READ ColorData WRITE setColorData)                                              \
    Q_PROPERTY(QString LabelXFormat READ LabelXFormat WRITE setLabelXFormat)                                 \
    Q_PROPERTY(int FontSize READ FontSize WRITE setFontSize)                                                 \
    Q_PROPERTY(int FontStyle READ FontStyle WRITE setFontStyle)
