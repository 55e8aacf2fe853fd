// The plain text of a value the push module sends as text: MQTT 5 user properties (connect and
// gateway requests) and portfolio topic parameters.
#pragma once

#include <QString>
#include <QVariant>

// Texts unchanged; Booleans "true"/"false"; integers and decimals in decimal; a whole
// floating-point number below 1e16 in magnitude as an integer ("3", "1704164645000"), which
// is how peers read numbers in topics and properties whether the value came as an integer or
// a double; other floating-point numbers by their shortest round-trip digits ("2.5", "1e+16").
QString QXMQTTValueText(const QVariant &value);
