#pragma once

#include "graphs/GraphKind.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace graphs {

// One graph request as a value: the variables taken when the variables dialog's Next was accepted,
// completed on its way by the dispatcher (overlay), the row pick (rows) and the option dialogs (their
// choices). It travels with the request to the builder, so that nothing after Next depends on what
// the lists or a dialog's controls hold by then: a window's activation may refill the lists while a
// request is still being drawn.
struct GraphRequest {
    GraphKind kind = GraphKind::None;
    QString x;
    QStringList ys; // the selected Y variables, in list order
    QString yText;  // the Y list's current item, which the one-Y kinds plot
    QString z;
    bool withZ = false; // the Z list was on: the Z values are plotted

    // An overlay into the 2D graph window numbered overlayTarget.
    bool overlay = false;
    QString overlayTarget;
    bool secondAxis = false;

    // A row range picked in the grid window: X rows firstXRow .. endXRow - 1, and with separateYRows
    // the Y rows from firstYRow.
    bool limitRows = false;
    bool separateYRows = false;
    int16_t limitCount = 0;
    int16_t firstXRow = 0;
    int16_t endXRow = 0;
    int16_t firstYRow = 0;

    // The option dialog's choices: the chart style (-1: none chosen), thick lines (line kinds).
    int graphStyle = -1;
    int thickLines = 0;

    // Sets the program-wide variables that other parts read from this request: GraphKind, XVar,
    // ZVar and the overlay and row-range state.
    void Publish() const;
};

} // namespace graphs
