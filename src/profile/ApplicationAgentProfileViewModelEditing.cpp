// The editing half of ApplicationAgentProfileViewModel: drafts, education rows, the
// form's writers, and the rows the form draws.
#include "profile/ApplicationAgentProfileViewModel.h"

#include "profile/ApplicationProfileValueInput.h"

// Gives the value an edit starts from: a draft wins over the stored answer, and a key with neither
// reads as unanswered. A second edit therefore builds on the first one instead of going back to
// the profile.
ApplicationProfileFieldValueV2 ApplicationAgentProfileViewModel::baseline(const QString &key) const
{
    if (const auto draft = m_drafts.constFind(key); draft != m_drafts.cend())
        return *draft;
    if (m_profile) {
        if (const auto stored = m_profile->fields.constFind(key); stored != m_profile->fields.cend())
            return *stored;
    }
    return ApplicationProfileFieldValueV2::unanswered();
}

void ApplicationAgentProfileViewModel::update(const QString &key,
                                              const std::function<void(ApplicationProfileFieldValueV2 &)> &change)
{
    ApplicationProfileFieldValueV2 value = baseline(key);
    change(value);
    // The draft has to be stored before the row is refreshed, because refreshFieldRow reads the
    // value back through baseline().
    m_drafts.insert(key, std::move(value));
    // The key counts as modified even when the change left the value as it was; nothing here
    // compares the two.
    m_modifiedKeys.insert(key);
    refreshFieldRow(key);
}

// --- the form's writers --------------------------------------------------------------------

void ApplicationAgentProfileViewModel::setFieldState(const QString &key, const QString &state)
{
    update(key, [&](ApplicationProfileFieldValueV2 &value) {
        // The value stays: choosing "Answered" again shows it.
        value.state = state;
        // An unknown answer also falls back to the global scope and loses its scope value. Other
        // states keep both as they were.
        if (state == u"unknown") {
            value.scope = QStringLiteral("global");
            value.scopeValue.reset();
        }
    });
}

void ApplicationAgentProfileViewModel::setFieldValueText(const QString &key, const QString &text)
{
    const ApplicationProfileFieldDefinitionV2 *field = definition(key);
    if (!field)
        return;
    // The definition's input type decides how the text is turned into a value, so a key without a
    // definition is ignored above and leaves no draft.
    update(key, [&](ApplicationProfileFieldValueV2 &value) {
        value.value = ApplicationProfileValueInput::fromText(field->inputType, text);
    });
}

void ApplicationAgentProfileViewModel::setFieldOption(const QString &key, const QString &optionValue, bool on)
{
    const ApplicationProfileFieldDefinitionV2 *field = definition(key);
    if (!field)
        return;
    const QList<ApplicationProfileOptionV2> options = field->options.value_or(QList<ApplicationProfileOptionV2>());
    update(key, [&](ApplicationProfileFieldValueV2 &value) {
        // The value passed in is the baseline, draft included, so each toggle works on the result
        // of the one before.
        value.value = ApplicationProfileValueInput::toggled(value.value, options, optionValue, on);
    });
}

void ApplicationAgentProfileViewModel::setFieldScope(const QString &key, const QString &scope)
{
    update(key, [&](ApplicationProfileFieldValueV2 &value) {
        value.scope = scope;
        // A scope value belongs to the scope it was entered for, so changing the scope drops it. A
        // caller setting both has to set the scope first, or the new scope value is lost.
        value.scopeValue.reset();
    });
}

void ApplicationAgentProfileViewModel::setFieldScopeValue(const QString &key, const QString &text)
{
    // An emptied field is an empty text, not a missing one.
    update(key, [&](ApplicationProfileFieldValueV2 &value) { value.scopeValue = text; });
}

void ApplicationAgentProfileViewModel::enableSensitiveStorage()
{
    setSensitiveConsent(true);
    setConsentDirty(true);
}

void ApplicationAgentProfileViewModel::requestDisableSensitiveStorage()
{
    // Only asks for the confirmation, and only while consent is on; the consent itself stays until
    // disableSensitiveStorage() runs.
    if (m_sensitiveConsent)
        setShowDisableSensitiveConfirmation(true);
}

void ApplicationAgentProfileViewModel::disableSensitiveStorage()
{
    setSensitiveConsent(false);
    setConsentDirty(true);
}

// --- education -----------------------------------------------------------------------------

void ApplicationAgentProfileViewModel::addEducation()
{
    m_education.append(ApplicationEducationV2{});
    // The identities run parallel to m_education, so both lists must change together at the same
    // index. The counter only moves up here: with identities 4, 5, 6 and 7 next, removing the
    // middle entry and adding one gives 4, 6, 7, so the new entry doesn't inherit the state of the
    // removed one.
    m_educationIdentities.append(m_nextEducationIdentity++);
    setEducationDirty();
    rebuildEducationRows();
}

void ApplicationAgentProfileViewModel::removeEducation(int index)
{
    if (index < 0 || index >= m_education.size())
        return;
    m_education.removeAt(index);
    m_educationIdentities.removeAt(index);
    setEducationDirty();
    // All rows are rebuilt because every entry after the removed one has moved down by one index.
    rebuildEducationRows();
}

QString ApplicationAgentProfileViewModel::educationValue(int index, const QString &key) const
{
    if (index < 0 || index >= m_education.size())
        return QString();
    return ApplicationProfileEducationRow::valueOf(m_education.at(index), key);
}

void ApplicationAgentProfileViewModel::updateEducation(int index, const QString &key, const QString &value)
{
    // The write happens inside this condition, after the bounds checks that guard the element
    // access. A key it refuses leaves the list unmarked and the row untouched.
    if (index < 0 || index >= m_education.size() || !ApplicationProfileEducationRow::write(m_education[index], key, value))
        return;
    setEducationDirty();
    const QList<ApplicationEducationFieldV2> columns = m_schema ? m_schema->educationFields : QList<ApplicationEducationFieldV2>();
    // Replaces this one row under its existing identity; no other entry's index or content has
    // changed.
    m_educationRows->updateRow(
        ApplicationProfileEducationRow::make(m_educationIdentities.at(index), index, m_education.at(index), columns));
}

// --- rows ----------------------------------------------------------------------------------

void ApplicationAgentProfileViewModel::rebuildFieldRows()
{
    // Without a schema the list stays empty, and setting it below clears the rows shown before.
    QList<ApplicationProfileFieldRow> rows;
    if (m_schema) {
        // One section per category, in schema order; the education category has its own
        // section, and a category without fields has none.
        for (const ApplicationProfileCategoryV2 &category : m_schema->categories) {
            if (category.key == u"education")
                continue;
            bool first = true;
            // Scans all fields for each category, so fields keep their schema order within a
            // section. A field whose category isn't listed in the schema gets no row.
            for (const ApplicationProfileFieldDefinitionV2 &field : m_schema->fields) {
                if (field.category != category.key)
                    continue;
                rows.append(ApplicationProfileFieldRow::make(field, baseline(field.key), category.label.toUpper(), first));
                first = false;
            }
        }
    }
    m_fieldRows->setRows(std::move(rows));
}

void ApplicationAgentProfileViewModel::refreshFieldRow(const QString &key)
{
    const int at = m_fieldRows->indexOf(key);
    const ApplicationProfileFieldDefinitionV2 *field = definition(key);
    // A key can have a draft but no row, for example a field in the education category; the draft
    // is kept and only the redraw is skipped.
    if (at < 0 || !field)
        return;
    const ApplicationProfileFieldRow &shown = m_fieldRows->at(at);
    // The heading and the section start depend on the field's place among the rows, not on its
    // value, so they are carried over from the row on show.
    const QString section = shown.view.value(QStringLiteral("section")).toString();
    const bool startsSection = shown.view.value(QStringLiteral("startsSection")).toBool();
    m_fieldRows->updateRow(ApplicationProfileFieldRow::make(*field, baseline(key), section, startsSection));
}

void ApplicationAgentProfileViewModel::rebuildEducationRows()
{
    QList<ApplicationProfileEducationRow> rows;
    const QList<ApplicationEducationFieldV2> columns = m_schema ? m_schema->educationFields : QList<ApplicationEducationFieldV2>();
    // Without a schema each entry still gets its row, only with no column values in it.
    for (int i = 0; i < m_education.size(); ++i)
        rows.append(ApplicationProfileEducationRow::make(m_educationIdentities.at(i), i, m_education.at(i), columns));
    m_educationRows->setRows(std::move(rows));
}
