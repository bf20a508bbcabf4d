#pragma once
// The few calls whose form differs between Qt 5 and Qt 6, each under one name.
#include <QEvent>
#include <QLibraryInfo>
#include <QMouseEvent>
#include <QVariant>
#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
using EnterEvent = QEnterEvent;
using NativeEventResult = qintptr;
using MimeTypeId = QMetaType;
// Where a mouse event happened on the screen, and in its window (unrounded).
inline QPoint event_global_pos(const QMouseEvent* event) { return event->globalPosition().toPoint(); }
inline QPointF event_window_pos(const QMouseEvent* event) { return event->scenePosition(); }
inline QString translations_folder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }
#else
using EnterEvent = QEvent;
using NativeEventResult = long;
using MimeTypeId = QVariant::Type;
inline QPoint event_global_pos(const QMouseEvent* event) { return event->globalPos(); }
inline QPointF event_window_pos(const QMouseEvent* event) { return event->windowPos(); }
inline QString translations_folder() { return QLibraryInfo::location(QLibraryInfo::TranslationsPath); }
#endif
