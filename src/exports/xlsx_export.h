#pragma once
#include <QString>
#include <functional>
#include <vector>

class GridData;

// The given fields as a worksheet named after the data's title (else the file's name): a
// first row of headings (the display labels) in bold 13-point Arial, then one row per
// record with numbers, dates and times as such, in the display formats of the grid's
// columns. Dates before 1900 are the grid's text. Columns are as wide as their content.
// `progress` is called after every record with the number written.
// False with the reason in *error; the target is then left as it was.
bool WriteXlsx(const GridData& data, const std::vector<int>& fields, const QString& path, QString* error,
               const std::function<void(int rows)>& progress = {});
