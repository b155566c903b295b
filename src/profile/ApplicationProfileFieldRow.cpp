/*
 * Turns a field definition and its current answer into the flat map that a form row is drawn from.
 * make() settles the editor first, and the choices, options and selection are then filled or left
 * empty to suit it. The state and choice indexes are looked up in the lists the map's own entries
 * come from, so an index and its list must keep the same order. The helpers hold no state: equal
 * arguments give an equal row.
 */
#include "profile/ApplicationProfileFieldRow.h"

#include "profile/ApplicationProfileFieldRules.h"
#include "profile/ApplicationProfileValueInput.h"

#include <QVariantList>

namespace {

// The one shape shared by states, choices and options. indexOfValue() reads the "value" key back
// out of it, so the key name must stay the same in both places.
QVariantMap choice(const QString &value, const QString &label)
{
    return QVariantMap{{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}

// Which editor shows the value: pickers for yes/no and single choices, one toggle per
// option for a multiple choice that has options, a text field for everything else.
QString editorOf(const ApplicationProfileFieldDefinitionV2 &field)
{
    if (field.inputType == u"boolean" || field.inputType == u"select")
        return field.inputType;
    // With no options there would be no toggle to draw, so such a multiple choice falls through to
    // the text field. A "select" without options stays a picker that holds the blank entry alone.
    if (field.inputType == u"multiselect" && field.options && !field.options->isEmpty())
        return field.inputType;
    return QStringLiteral("text");
}

// The picker choices of a yes/no or single-choice field, "Choose an answer" first.
QVariantList choicesOf(const ApplicationProfileFieldDefinitionV2 &field)
{
    // The blank entry's value is the empty string, which is also the text make() uses for an
    // absent value, so a field without a value gets choice index 0 and not -1.
    QVariantList out{choice(QString(), QStringLiteral("Choose an answer"))};
    if (field.inputType == u"boolean") {
        out.append(choice(QStringLiteral("true"), QStringLiteral("Yes")));
        out.append(choice(QStringLiteral("false"), QStringLiteral("No")));
    } else if (field.options) {
        for (const ApplicationProfileOptionV2 &option : *field.options)
            out.append(choice(option.value, option.label));
    }
    return out;
}

// The place of the first choice whose value equals the text exactly, or -1. With the options "a"
// and "b" behind the blank entry, "b" gives 2 and "c" gives -1.
int indexOfValue(const QVariantList &choices, const QString &value)
{
    for (int i = 0; i < choices.size(); ++i) {
        if (choices.at(i).toMap().value(QStringLiteral("value")).toString() == value)
            return i;
    }
    return -1;
}

// Entries for the toggles, without the blank entry that choicesOf() puts first. Place i here
// belongs to place i of selectedOf().
QVariantList optionsOf(const ApplicationProfileFieldDefinitionV2 &field)
{
    QVariantList out;
    for (const ApplicationProfileOptionV2 &option : field.options.value_or(QList<ApplicationProfileOptionV2>()))
        out.append(choice(option.value, option.label));
    return out;
}

// Which options the value selects, in option order; apart from the options themselves, so
// that a toggle changes this list alone.
QVariantList selectedOf(const ApplicationProfileFieldDefinitionV2 &field, const ApplicationProfileFieldValueV2 &value)
{
    QVariantList out;
    // Walks the same list in the same way as optionsOf(). Skipping an option in just one of the
    // two would shift the later toggles onto the wrong options.
    for (const ApplicationProfileOptionV2 &option : field.options.value_or(QList<ApplicationProfileOptionV2>()))
        out.append(ApplicationProfileValueInput::isSelected(value.value, option.value));
    return out;
}

// Must keep the order and length of its input, because make() takes the state index from the plain
// strings and not from these entries.
QVariantList statesOf(const QStringList &states)
{
    QVariantList out;
    for (const QString &state : states)
        out.append(choice(state, ApplicationProfileFieldRow::stateLabel(state)));
    return out;
}

} // namespace

QString ApplicationProfileFieldRow::stateLabel(const QString &state)
{
    if (state == u"answered")
        return QStringLiteral("Answered");
    if (state == u"intentionally_blank")
        return QStringLiteral("Intentionally blank");
    if (state == u"declined")
        return QStringLiteral("Declined");
    return QStringLiteral("Not answered");
}

// make() finds the scope index by place in this list, so "company" is 2 and a scope that is not
// listed gives -1.
QStringList ApplicationProfileFieldRow::scopes()
{
    return {QStringLiteral("global"), QStringLiteral("provider"), QStringLiteral("company")};
}

ApplicationProfileFieldRow ApplicationProfileFieldRow::make(const ApplicationProfileFieldDefinitionV2 &field,
                                                            const ApplicationProfileFieldValueV2 &value,
                                                            const QString &section, bool startsSection)
{
    // "unknown" and "answered" hold places 0 and 1, but the later places depend on the field:
    // "declined" is at 2 when it is the only extra state allowed, and at 3 after
    // "intentionally_blank".
    const QStringList states = applicationProfileAllowedStates(field.allowedUnansweredStates);
    // Serves both as the content of the text field and as the value searched for among the picker
    // choices.
    const QString valueText = value.value ? value.value->displayString() : QString();
    const QString editor = editorOf(field);
    // Empty for the other two editors, which makes their choice index -1.
    const QVariantList choices = editor == u"boolean" || editor == u"select" ? choicesOf(field) : QVariantList();
    // Tested against "global" alone, so an unfamiliar scope also shows its scope value, with
    // "Company" as the placeholder.
    const bool isGlobal = value.scope == u"global";
    QVariantMap view{
        {QStringLiteral("key"), field.key},
        {QStringLiteral("label"), field.label},
        {QStringLiteral("section"), section},
        {QStringLiteral("startsSection"), startsSection},
        {QStringLiteral("states"), statesOf(states)},
        {QStringLiteral("state"), value.state},
        {QStringLiteral("stateIndex"), int(states.indexOf(value.state))},
        {QStringLiteral("editor"), editor},
        {QStringLiteral("showValueEditor"), value.state == u"answered"},
        {QStringLiteral("valueText"), valueText},
        {QStringLiteral("choices"), choices},
        {QStringLiteral("choiceIndex"), indexOfValue(choices, valueText)},
        {QStringLiteral("options"), editor == u"multiselect" ? optionsOf(field) : QVariantList()},
        {QStringLiteral("selected"), editor == u"multiselect" ? selectedOf(field, value) : QVariantList()},
        // Reusable answers only, and only once the field has a state of its own.
        {QStringLiteral("showScope"), field.storage == u"answer" && value.state != u"unknown"},
        {QStringLiteral("scopeIndex"), int(scopes().indexOf(value.scope))},
        {QStringLiteral("showScopeValue"), !isGlobal},
        {QStringLiteral("scopeValue"), value.scopeValue.value_or(QString())},
        {QStringLiteral("scopeValuePlaceholder"),
         value.scope == u"provider" ? QStringLiteral("ATS provider") : QStringLiteral("Company")},
        {QStringLiteral("sourceText"), value.source ? QStringLiteral("Updated through ") + *value.source : QString()},
        {QStringLiteral("helpText"), field.helpText.value_or(QString())},
    };
    // The view takes part in the row's comparison, so two rows are equal only when everything they
    // draw is equal.
    return ApplicationProfileFieldRow{field.key, view};
}
