/*
 * Gives the end-to-end tests a raw loopback HTTP exchange that bypasses the engine, and the steps
 * from a started terminal to a loaded chart. The chart path needs the server already started,
 * since its address is copied from Url, and each stage reports its own failure and returns null.
 */
#include "TerminalEndToEnd.h"

#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidgetVetana.h"

// The socket headers stay here: they define macros (PF_MAX) that clash with the engine's names.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace PruebaTerminal
{
	std::string Http(int Port, const std::string& Method, const std::string& Target, const std::string& Body)
	{
		const int Fd = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in Address{};
		Address.sin_family = AF_INET;
		Address.sin_port = htons(static_cast<uint16_t>(Port));
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		std::string Reply;
		if (connect(Fd, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == 0)
		{
			// HTTP/1.0 with Connection: close lets the end of the stream mark the end of the
			// reply, so the read loop below needs no length.
			std::string Request = Method + " " + Target + " HTTP/1.0\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
			if (!Body.empty())
			{
				Request += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(Body.size()) + "\r\n";
			}
			Request += "\r\n" + Body;
			if (write(Fd, Request.data(), Request.size()) == static_cast<ssize_t>(Request.size()))
			{
				char Buffer[8192];
				for (ssize_t N; (N = read(Fd, Buffer, sizeof(Buffer))) > 0;)
				{
					Reply.append(Buffer, static_cast<size_t>(N));
				}
			}
		}
		close(Fd);
		const size_t At = Reply.find("\r\n\r\n");
		// The status line is dropped with the headers: "HTTP/1.0 200 OK\r\n\r\n1" has its blank
		// line at 15, so the body starts at 19.
		return At == std::string::npos ? std::string() : Reply.substr(At + 4);
	}

	UUserWidGrafico* FTerminalEndToEnd::AbreGraficoDemo()
	{
		IniciaTerminal();
		// IniciaTerminal creates Juego, so this comes after it, and before the login loads the
		// level.
		Juego->UrlIntradia = Url;
		EntraComoDemo();
		if (!EsperaReal([this] { return Juego->Logeado == 1; }))
		{
			// ADD_FAILURE records the failure without leaving the function, hence the explicit
			// return.
			ADD_FAILURE() << "no session";
			return nullptr;
		}
		AHUDZendavo* Hud = Juego->HUD.Get();
		if (!Hud)
		{
			ADD_FAILURE() << "no HUD";
			return nullptr;
		}
		FDatosGrafico Valor;
		Valor.ISIN = TEXT("ES0113900J37");
		Valor.Plaza = TEXT("55");
		Valor.Nombre = TEXT("SAN");
		const int32 Indice = Hud->AbrirGrafico(nullptr, &Valor, -1, 0);
		UUserWidGrafico* Pane = Indice == INDEX_NONE ? nullptr : Hud->VentanasAbiertas[Indice]->WindGrafico.Get();
		if (!Pane)
		{
			ADD_FAILURE() << "no chart window";
			return nullptr;
		}
		if (!EsperaReal([Pane] { return Pane->Construido == 1 && Pane->Esperando == 0; }))
		{
			ADD_FAILURE() << "no quote or series";
			return nullptr;
		}
		return Pane;
	}
}
