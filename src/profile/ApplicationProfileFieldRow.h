#pragma once

#include <QString>
#include <QVariantMap>

#include "profile/ApplicationProfileFieldDefinitionV2.h"
#include "profile/ApplicationProfileFieldValueV2.h"

// One field block of the synced profile form as the screen draws it: the field's labels,
// which editor its input type gets, the choices of its pickers with the current one, and
// which of the state, value, scope and caption parts show for its current value.
struct ApplicationProfileFieldRow
{
    QString key;
    // Read by QML: key, label, section, startsSection, state, states [{value, label}], stateIndex,
    // editor ("boolean", "select", "multiselect" or "text"), showValueEditor, valueText,
    // choices [{value, label}], choiceIndex, options [{value, label}], selected [bool per
    // option], showScope,
    // scopeIndex, showScopeValue, scopeValue, scopeValuePlaceholder, sourceText, helpText.
    QVariantMap view;

    // `section` is the heading of the field's category, shown above the first field of it.
    static ApplicationProfileFieldRow make(const ApplicationProfileFieldDefinitionV2 &field,
                                           const ApplicationProfileFieldValueV2 &value, const QString &section,
                                           bool startsSection);

    // The label of a state in the state picker: "Not answered" for any state but the three
    // the user can choose otherwise.
    static QString stateLabel(const QString &state);
    // The scopes of the scope picker, in order.
    static QStringList scopes();

    bool operator==(const ApplicationProfileFieldRow &) const = default;
};
