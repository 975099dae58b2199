/*
 * Compile-time constants with no state or logic: header sizes, the function number that stands in
 * the third word of a record, and the values that go into record parameters. The enums are
 * unscoped with a 16-bit base, so each value fits one metafile word and can be passed where a
 * plain integer is expected.
 */
#pragma once

#include <cstdint>

// The numbers of the Windows metafile format that both the writer and the player use.
namespace chart::wmf {

constexpr uint32_t PlaceableKey = 0x9AC6CDD7u;
// Counted in bytes, while HeaderWords counts 16-bit words: both headers together take 22 + 9 * 2 =
// 40 bytes before the first record.
constexpr int PlaceableHeaderBytes = 22;
constexpr int HeaderWords = 9;

enum Function : uint16_t {
    Eof = 0x0000,
    SaveDC = 0x001E,
    SetBkColor = 0x0201,
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SetRop2 = 0x0104,
    SetPolyFillMode = 0x0106,
    SetStretchBltMode = 0x0107,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    SetViewportOrg = 0x020D,
    SetViewportExt = 0x020E,
    RestoreDC = 0x0127,
    SetTextAlign = 0x012E,
    SelectObject = 0x012D,
    SelectPalette = 0x0234,
    DeleteObject = 0x01F0,
    CreatePalette = 0x00F7,
    CreatePatternBrush = 0x01F9,
    DibCreatePatternBrush = 0x0142,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    CreateRegion = 0x06FF,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    IntersectClipRect = 0x0416,
    Ellipse = 0x0418,
    Rectangle = 0x041B,
    RoundRect = 0x061C,
    TextOut = 0x0521,
    Polygon = 0x0324,
    Polyline = 0x0325,
    PolyPolygon = 0x0538,
    ExtTextOut = 0x0A32,
    DibBitBlt = 0x0940,
    DibStretchBlt = 0x0B41,
    StretchDib = 0x0F43,
};

enum PenStyle : uint16_t { PsSolid = 0, PsDash = 1, PsDot = 2, PsDashDot = 3, PsDashDotDot = 4, PsNull = 5 };
enum BrushStyle : uint16_t { BsSolid = 0, BsNull = 1, BsHatched = 2 };
enum Hatch : uint16_t {
    HsHorizontal = 0,
    HsVertical = 1,
    HsFDiagonal = 2,
    HsBDiagonal = 3,
    HsCross = 4,
    HsDiagCross = 5
};
// Horizontal and vertical values use separate bits and are combined with |, as in TaBaseline |
// TaRight = 24 | 2 = 26.
enum TextAlign : uint16_t { TaLeft = 0, TaRight = 2, TaCenter = 6, TaTop = 0, TaBottom = 8, TaBaseline = 24 };
constexpr uint16_t Transparent = 1;
constexpr uint16_t Alternate = 1, Winding = 2;
constexpr uint16_t MmAnisotropic = 8;
constexpr uint32_t SrcCopy = 0x00CC0020u;

} // namespace chart::wmf
