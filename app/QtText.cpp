/*
 * Escapes control characters before conversion to Qt, keeping line breaks.
 */
#include "QtText.h"

#include "platform/VisibleText.h"

QString ShownText(const std::string& text) {
    return ToQt(velt::VisibleText(text, velt::LineBreaks::Keep));
}
