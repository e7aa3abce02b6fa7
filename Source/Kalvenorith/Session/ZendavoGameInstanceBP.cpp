/*
 * Keeps the user's state across runs in one save slot. The members are copied through an
 * FPartidaGuardada, converted to or from JSON text and stored by FSaveGameStore, while the
 * password goes separately through FCredentialStore under the user name and UrlServidor.
 * CargarPartida and GuardarPartida must name the same members, because one left out of either copy
 * does not survive to the next run.
 */
#include "Session/ZendavoGameInstanceBP.h"

#include "Engine/Platform/CredentialStore.h"
#include "Engine/Platform/SaveGameStore.h"
#include "Session/PartidaGuardada.h"
#include "Json/JsonObjectConverter.h"

IMPLEMENT_KALV_CLASS(UZendavoGameInstanceBP)
{
	KFUNC(CargarPartida);
	KFUNC(GuardarPartida);
	KFUNC(GuardarDefectoGrafico);
	KFUNC(BorrarDeepLink);
}

void UZendavoGameInstanceBP::CargarPartida()
{
	// Once per run, before anything is saved: writes killed before their rename leave
	// temporary files behind, one of which may hold the password.
	FSaveGameStore::RemoveStaleTemporaryFiles();
	FString Texto;
	switch (FSaveGameStore::Load(RanuraPartida, Texto))
	{
	case FSaveGameStore::ELoadResult::Loaded: break;
	case FSaveGameStore::ELoadResult::Missing: return;
	case FSaveGameStore::ELoadResult::Corrupt:
		UE_LOG(LogZendavo, Warning, TEXT("The saved state was damaged and has been set aside; starting from the defaults"));
		return;
	case FSaveGameStore::ELoadResult::Failed:
		UE_LOG(LogZendavo, Error, TEXT("The saved state could not be read; starting from the defaults"));
		return;
	}
	// These members enter the record before parsing, so a field the text lacks comes back with the
	// value the instance already had. The other fields fall back to the record's own defaults.
	FPartidaGuardada Partida;
	Partida.Personaje = Personaje;
	Partida.AutoLogin = AutoLogin;
	Partida.ZendavoVariables = ZendavoVariables;
	Partida.UserIDUnreal = UserIDUnreal;
	Partida.ServerID = ServerID;
	if (!FJsonObjectConverter::JsonObjectStringToUStruct(Texto, &Partida))
	{
		// The next save would replace it: keep the file as it was, like a damaged one.
		FSaveGameStore::SetAside(RanuraPartida);
		// There is no return after this: whatever the conversion did fill is still copied into the
		// members below.
		UE_LOG(
		    LogZendavo, Warning, TEXT("Parts of the saved state could not be read; they keep their defaults and the file was set aside"));
	}
	Personaje = Partida.Personaje;
	AutoLogin = Partida.AutoLogin;
	ZendavoVariables = Partida.ZendavoVariables;
	UserIDUnreal = Partida.UserIDUnreal;
	VentanasWorkDef = Partida.VentanasWorkDef;
	VentanasValorDef = Partida.VentanasValorDef;
	VentanasValor2D = Partida.VentanasValor2D;
	BuscarValoresGuardo = Partida.BuscarValoresGuardo;
	BuscarUsuarioGuardo = Partida.BuscarUsuarioGuardo;
	VenMercadoIns = Partida.VenMercadoIns;
	VenCarteraIns = Partida.VenCarteraIns;
	VenChatIns = Partida.VenChatIns;
	VenAlarmasIns = Partida.VenAlarmasIns;
	VenGraficoIns = Partida.VenGraficoIns;
	VenTicksIns = Partida.VenTicksIns;
	VenUserIns = Partida.VenUserIns;
	VenNoticiasIns = Partida.VenNoticiasIns;
	VenTecnicoIns = Partida.VenTecnicoIns;
	VenInfoIns = Partida.VenInfoIns;
	ServerNombre = Partida.ServerNombre;
	ServerID = Partida.ServerID;

	// Cleared first, so that without a user name Pass ends empty instead of keeping an earlier
	// password.
	Pass.Empty();
	if (!Personaje.NombreUser.IsEmpty())
	{
		FCredentialStore::LoadPassword(Personaje.NombreUser, Pass, UrlServidor);
	}
}

void UZendavoGameInstanceBP::GuardarPartida()
{
	FPartidaGuardada Partida;
	Partida.Personaje = Personaje;
	Partida.AutoLogin = AutoLogin;
	Partida.ZendavoVariables = ZendavoVariables;
	Partida.UserIDUnreal = UserIDUnreal;
	Partida.VentanasWorkDef = VentanasWorkDef;
	Partida.VentanasValorDef = VentanasValorDef;
	Partida.VentanasValor2D = VentanasValor2D;
	Partida.BuscarValoresGuardo = BuscarValoresGuardo;
	Partida.BuscarUsuarioGuardo = BuscarUsuarioGuardo;
	Partida.VenMercadoIns = VenMercadoIns;
	Partida.VenCarteraIns = VenCarteraIns;
	Partida.VenChatIns = VenChatIns;
	Partida.VenAlarmasIns = VenAlarmasIns;
	Partida.VenGraficoIns = VenGraficoIns;
	Partida.VenTicksIns = VenTicksIns;
	Partida.VenUserIns = VenUserIns;
	Partida.VenNoticiasIns = VenNoticiasIns;
	Partida.VenTecnicoIns = VenTecnicoIns;
	Partida.VenInfoIns = VenInfoIns;
	Partida.ServerNombre = ServerNombre;
	Partida.ServerID = ServerID;

	FString Texto;
	// Save runs only if the conversion worked, so unfinished text never replaces the earlier save.
	if (!FJsonObjectConverter::UStructToJsonObjectString(Partida, Texto) || !FSaveGameStore::Save(RanuraPartida, Texto))
	{
		UE_LOG(LogZendavo, Error, TEXT("The state could not be saved; the previous save is kept"));
	}
	// Tried whether or not the save above worked. The user name is part of the key, so an empty
	// one stores nothing.
	if (!Personaje.NombreUser.IsEmpty() && !FCredentialStore::StorePassword(Personaje.NombreUser, Pass, UrlServidor))
	{
		UE_LOG(LogZendavo, Error, TEXT("The password could not be kept in the credential store"));
	}
}

void UZendavoGameInstanceBP::GuardarDefectoGrafico() { GuardarPartida(); }

void UZendavoGameInstanceBP::BorrarDeepLink() { DeepLinkPendiente.Empty(); }
