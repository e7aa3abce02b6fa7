// Reads arbitrary text into a record as the terminal reads its saved window sets, then checks the
// converter against itself: what it writes must read back and write again to the very same text.
#include "Json/JsonObjectConverter.h"

#include <cstdlib>
#include <string>

namespace
{
	enum class EFuzzKind : uint8
	{
		A,
		B
	};
}

struct FFuzzEntry
{
	DECLARE_KALV_STRUCT(FFuzzEntry)
	int32 Id = 0;
	FString Texto;
	FVector2D Pos;
	TArray<FFuzzEntry> Hijos;
};

IMPLEMENT_KALV_STRUCT(FFuzzEntry)
{
	KPROP(Id);
	KPROP(Texto);
	KPROP(Pos);
	KPROP(Hijos);
}

struct FFuzzRecord
{
	DECLARE_KALV_STRUCT(FFuzzRecord)
	int32 Ventanas = 0;
	FString Info;
	bool bActive = false;
	int8 Signo = 0;
	uint8 Fondo = 0;
	int64 Volumen = 0;
	uint64 Marca = 0;
	float Escala = 1.0f;
	double Precio = 0.0;
	EFuzzKind Kind = EFuzzKind::A;
	FName Etiqueta;
	FText Titulo;
	FDateTime Desde;
	FColor Color;
	FLinearColor Tinte;
	TArray<FString> ISIN;
	TArray<int32> Tipo;
	TArray<FVector2D> GuardoPosVentana;
	TArray<FDateTime> Hasta;
	TArray<FFuzzEntry> Entradas;
	TMap<FString, int32> Cuentas;
	TMap<int32, FFuzzEntry> PorId;
	TMap<FName, double> PorNombre;
	TMap<EFuzzKind, FString> PorKind;
	UObject* Propietario = nullptr;
};

IMPLEMENT_KALV_STRUCT(FFuzzRecord)
{
	KPROP(Ventanas);
	KPROP(Info);
	KPROP(bActive);
	KPROP(Signo);
	KPROP(Fondo);
	KPROP(Volumen);
	KPROP(Marca);
	KPROP(Escala);
	KPROP(Precio);
	KPROP(Kind);
	KPROP(Etiqueta);
	KPROP(Titulo);
	KPROP(Desde);
	KPROP(Color);
	KPROP(Tinte);
	KPROP(ISIN);
	KPROP(Tipo);
	KPROP(GuardoPosVentana);
	KPROP(Hasta);
	KPROP(Entradas);
	KPROP(Cuentas);
	KPROP(PorId);
	KPROP(PorNombre);
	KPROP(PorKind);
	KPROP(Propietario);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const FString Text(std::string(reinterpret_cast<const char*>(Data), Size));
	FFuzzRecord Record;
	FJsonObjectConverter::JsonObjectStringToUStruct(Text, &Record);

	FString First;
	if (!FJsonObjectConverter::UStructToJsonObjectString(Record, First))
	{
		std::abort(); // whatever was read is shallow enough to write
	}
	FFuzzRecord Again;
	if (!FJsonObjectConverter::JsonObjectStringToUStruct(First, &Again))
	{
		std::abort();
	}
	FString Second;
	if (!FJsonObjectConverter::UStructToJsonObjectString(Again, Second) || !Second.Equals(First, ESearchCase::CaseSensitive))
	{
		std::abort();
	}
	return 0;
}
