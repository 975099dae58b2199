#pragma once

#include <QString>

namespace chart {

class ChartModel;
class ChartScene;

// The client-side image map of a drawn graph (DrawMode 13): a MAP element named MapName with one
// AREA per drawn point, in the pixels of the image the scene was written as. Areas in front come
// first (a browser takes the first area under the pointer): bars as rectangles, markers as circles,
// slices and 3D boxes as polygons. Every attribute value is HTML-escaped; a link is MapRefString of
// its point, as typed.
class ImageMapWriter {
public:
    static QString mapElement(const ChartScene& scene, const ChartModel& model);
    // Appends the element to MapFile (75 when the file cannot be written, 76 when its folder is
    // missing).
    static void append(const ChartScene& scene, const ChartModel& model);
};

} // namespace chart
