#!/usr/bin/env python3
"""Prints every cell of a workbook as xlrd reads it, one line a cell, for tests to compare with:
sheet<TAB>row<TAB>col<TAB>kind<TAB>value, kind being text, number, date (as the 1899-12-30 day
number), bool or error. Empty and blank cells are left out."""
import os
import sys

import xlrd


def main(path):
    with open(os.devnull, "w") as quiet:
        book = xlrd.open_workbook(path, logfile=quiet)
    for sheet in book.sheets():
        print("sheet\t%s\t%d\t%d" % (sheet.name, sheet.nrows, sheet.ncols))
        for r in range(sheet.nrows):
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                if cell.ctype == xlrd.XL_CELL_TEXT:
                    value = cell.value.replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t")
                    print("%s\t%d\t%d\ttext\t%s" % (sheet.name, r, c, value))
                elif cell.ctype == xlrd.XL_CELL_NUMBER:
                    print("%s\t%d\t%d\tnumber\t%r" % (sheet.name, r, c, cell.value))
                elif cell.ctype == xlrd.XL_CELL_DATE:
                    serial = cell.value + (1462 if book.datemode else 0)
                    if not book.datemode and 1 <= cell.value < 60:
                        serial += 1
                    print("%s\t%d\t%d\tdate\t%r" % (sheet.name, r, c, serial))
                elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                    print("%s\t%d\t%d\tbool\t%d" % (sheet.name, r, c, cell.value))
                elif cell.ctype == xlrd.XL_CELL_ERROR:
                    print("%s\t%d\t%d\terror\t%d" % (sheet.name, r, c, cell.value))


if __name__ == "__main__":
    main(sys.argv[1])
