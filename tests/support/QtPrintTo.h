// Readable failure messages for the Qt values tests compare.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <ostream>

// GoogleTest finds these overloads by argument-dependent lookup, so they stand in the global
// namespace with the Qt types; quotes make empty or space-ended strings visible.
inline void PrintTo(const QString& str, std::ostream* pOut)
{
    *pOut << '"' << str.toStdString() << '"';
}
inline void PrintTo(const QRect& rc, std::ostream* pOut)
{
    *pOut << "QRect(" << rc.x() << ", " << rc.y() << ", " << rc.width() << " x " << rc.height() << ")";
}
inline void PrintTo(const QSize& size, std::ostream* pOut)
{
    *pOut << "QSize(" << size.width() << " x " << size.height() << ")";
}
