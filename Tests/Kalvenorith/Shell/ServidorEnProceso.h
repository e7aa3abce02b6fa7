// The data server's service in the test's own process, for tests that answer the terminal's
// requests through it: in memory, on a clock frozen on a Wednesday at 11:00, with the demo
// account's password "demo-pass".
#pragma once

#include "DataServer/CivilTime.h"
#include "DataServer/Clock.h"
#include "DataServer/Options.h"
#include "DataServer/Service.h"
#include "Http/HttpTestTransport.h"

#include <memory>

inline std::unique_ptr<DataServer::Service> ServidorEnProceso()
{
	DataServer::Options O;
	O.InMemory = true;
	O.KdfIterations = 1000;
	O.DemoPassword = "demo-pass";
	O.LogRequests = false;
	return std::make_unique<DataServer::Service>(std::move(O), DataServer::Clock::Frozen(DataServer::ToSeconds({2026, 12, 16, 11, 0, 0})));
}

// Answers the pending request at Indice with the server's own reply to its verb and path (the URL
// without the base address Base); returns that path.
inline FString ServirConServidor(DataServer::Service& Servidor, FHttpTestTransport& Transporte, int32 Indice, const FString& Base)
{
	const FHttpTestRequest R = Transporte[Indice];
	const FString Ruta = R.Url.RightChop(Base.Len());
	const DataServer::Reply Respuesta = Servidor.Handle(DataServer::Request::From(R.Verb.ToUtf8(), Ruta.ToUtf8()));
	Transporte.Respond(Indice, Respuesta.Status, FString(Respuesta.Body.c_str()));
	return Ruta;
}
