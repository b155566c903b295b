#pragma once

#include "FakeBackend.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// The sample backend's data and route table: the endpoints the client uses so far,
// answered with realistic values. Add new endpoints to routes() in SampleData.cpp.
//
// Key style follows the wire contract of each endpoint: account ("me") replies use the
// server's snake_case keys (the client converts them to camelCase; "wantsPM" is the one
// key written as is, since wants_pm would convert to wantsPm), while the token refresh
// reply carries exactly "token" and "refreshToken", which the client reads without any
// key conversion.
namespace SampleData {

struct Route
{
    QString method;
    QString path;
    FakeBackend::Handler handler;
};

// Every endpoint the sample backend serves, in one table.
QList<Route> routes();

// Registers routes() on `backend` and answers everything else with notFound().
void install(FakeBackend &backend);

// "GET" "/api/maintenance-status": the service is up.
QJsonObject maintenanceStatus();
// "GET" "/api/roleseek/me": the signed-in account.
QJsonObject currentUser();
// "POST" "/api/auth/refresh": the token pair of the `rotation`-th refresh.
QJsonObject refreshedTokens(int rotation);
// 404 {"success": false, "error": "Not found"}.
FakeReply notFound();

} // namespace SampleData
