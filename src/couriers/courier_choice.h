#pragma once
#include <QString>
#include <vector>

// The courier list of "Futár választás" without widgets: staff marked as couriers and
// not deleted. Statements run on the helpers' connection (HelperConnection()).

struct CourierChoice {
    QString futar;  // empty: nothing chosen
    QString futar_nev;
};

// The columns the list can be sorted by.
inline constexpr const char* kCourierCodeField = "futar";
inline constexpr const char* kCourierNameField = "futar_nev";

// The statement the list opens with: "SELECT futar,futar_nev" / "FROM futar" /
// "WHERE (ofutar='I') AND (torolve='N')" / "ORDER BY futar;".
QString CourierInitialSql();
// The statement for a search text: the couriers whose code or name contains the text in
// capitals; `sortField` is futar or futar_nev (anything else sorts by futar). The text
// reaches the statement only as the value of the parameter :keres, CourierSearchPattern().
QString CourierSearchSql(const QString& search, const QString& sortField);
QString CourierSearchPattern(const QString& search);

// The couriers of a statement, in its order; `search` is the text the statement was made for.
std::vector<CourierChoice> LoadCouriers(const QString& sql, const QString& search = QString());
