// The ticker wall's layout: the list wall's headers, market buttons and title, and the indices wall.
#include "Scene/ActorTicker.h"

#include "Render2D/Texture2D.h"
#include "Scene/MeshBoton.h"
#include "Scene/MeshCotizacion.h"

namespace
{

	FLinearColor Color(uint8 R, uint8 G, uint8 B) { return FLinearColor(FColor(R, G, B)); }
}

// Creates the sortable headers, the market buttons and the title, and keeps them in fields so that
// they can be repainted later; ActualizaValor, for instance, rewrites the fifth header during
// auctions.
void AActorTicker::CreaLista()
{
	struct FColumna
	{
		const TCHAR* Texto;
		// Ancho becomes the button's TamaX and Escala its scale on the wall. They run roughly in
		// proportion (280 with 0.8, 180 with 0.48), so change them together.
		int32 Ancho;
		double Y;
		double Escala;
	};
	// The position in this table plus one is the column number that OrdenaColumna sorts by: "Dif"
	// is at index 2 and sorts as column 3.
	const FColumna Columnas[] = {
	    {TEXT("Valor"), 280, 81, 0.8},
	    {TEXT("Ultimo"), 220, 26.5, 0.62},
	    {TEXT("Dif"), 180, -16, 0.48},
	    {TEXT("Hora"), 180, -55, 0.52},
	    {TEXT("Volumen"), 220, -98.5, 0.6},
	};
	// Addresses of the fields, so that the loop can store each new button in its own one.
	TObjectPtr<UMeshBoton>* const Cabeceras[] = {&BotonLista1, &BotonLista2, &BotonLista3, &BotonLista4, &BotonLista5};
	for (int32 I = 0; I < 5; ++I)
	{
		const FColumna& C = Columnas[I];
		UMeshBoton* B = NuevoPlano<UMeshBoton>();
		B->TamaX = C.Ancho;
		B->SetRelativeTransform(Cara(FVector(4.2, C.Y, -7.0 - ListaSumoYBotones), C.Escala / ListaDivTamX, 0.135));
		B->Texto = C.Texto;
		B->PonMaterial(0, 0);
		B->Pinta();
		// The sort handlers take no column number, so each header is bound to its own pair. Click
		// and touch lead to the same sort.
		switch (I)
		{
		case 0:
			B->OnInputTouchBegin.AddDynamic(this, &AActorTicker::TocuhBotLista1);
			B->OnClicked.AddDynamic(this, &AActorTicker::ClickedBotLista1);
			break;
		case 1:
			B->OnInputTouchBegin.AddDynamic(this, &AActorTicker::TocuhBotLista2);
			B->OnClicked.AddDynamic(this, &AActorTicker::ClickedBotLista2);
			break;
		case 2:
			B->OnInputTouchBegin.AddDynamic(this, &AActorTicker::TocuhBotLista3);
			B->OnClicked.AddDynamic(this, &AActorTicker::ClickedBotLista3);
			break;
		case 3:
			B->OnInputTouchBegin.AddDynamic(this, &AActorTicker::TocuhBotLista4);
			B->OnClicked.AddDynamic(this, &AActorTicker::ClickedBotLista4);
			break;
		default:
			B->OnInputTouchBegin.AddDynamic(this, &AActorTicker::TocuhBotLista5);
			B->OnClicked.AddDynamic(this, &AActorTicker::ClickedBotLista5);
			break;
		}
		*Cabeceras[I] = B;
	}

	struct FBotonMercado
	{
		const TCHAR* Texto;
		int32 Ancho;
		double Y;
		double Escala;
	};
	// The first two entries must stay Favoritos and IBEX 35, because they are picked by index
	// after the loop.
	const FBotonMercado Botones[] = {
	    {TEXT("Favoritos"), 150, 95, 0.45},
	    {TEXT("IBEX 35"), 150, 60, 0.45},
	    {TEXT("M.Continuo"), 160, 23, 0.5},
	    {TEXT("BME"), 90, -9, 0.3},
	    {TEXT("MAB"), 90, -34, 0.3},
	    {TEXT("Dow Jones"), 160, -66, 0.5},
	    {TEXT("Nasdaq"), 140, -104, 0.45},
	};
	for (const FBotonMercado& M : Botones)
	{
		UMeshBoton* B = CreaBotonMercado(M.Texto, M.Ancho);
		B->SetRelativeTransform(Cara(FVector(4.2, M.Y, 5.4 - ListaSumoYBotones), M.Escala / ListaDivTamX, 0.14));
		BotonesMercado.Add(B);
	}
	// Favourites in red; the IBEX 35 is what the first request asks for.
	BotonesMercado[0]->ColorFondo = Color(150, 0, 0);
	// CreaBotonMercado has already painted the button in the common colours, so it is painted
	// again after the change.
	BotonesMercado[0]->ColorFondoOver = Color(100, 0, 0);
	BotonesMercado[0]->Pinta();
	// Agrees with the title set below, which also starts as IBEX 35.
	BotonesMercado[1]->Seleccionado = true;
	BotonesMercado[1]->Pinta();

	UMeshBoton* Titulo = NuevoPlano<UMeshBoton>();
	Titulo->TamaX = 1200;
	Titulo->TamaY = 60;
	Titulo->SetRelativeTransform(Cara(FVector(4.15, -5, 17), 3.1 / ListaDivTamX, 0.11));
	Titulo->Texto = TEXT("IBEX 35");
	Titulo->ColorFondo = Color(0, 60, 220);
	Titulo->ColorFondoOver = Color(0, 100, 150);
	Titulo->TipoBoton = 2;
	Titulo->PonMaterial(0, 0);
	Titulo->Pinta();
	BotonTitulo = Titulo;
}

// Makes a market button with the common colours and handlers and paints it. The caller must still
// place it and add it to BotonesMercado. Unlike the headers, all market buttons share one pair of
// handlers.
UMeshBoton* AActorTicker::CreaBotonMercado(FString Texto, int32 Ancho)
{
	UMeshBoton* B = NuevoPlano<UMeshBoton>();
	B->TamaX = Ancho;
	B->ColorFondo = Color(10, 60, 190);
	B->ColorFondoOver = Color(0, 100, 150);
	B->TipoBoton = 1;
	B->Texto = std::move(Texto);
	B->PonMaterial(0, 0);
	B->Pinta();
	B->OnInputTouchBegin.AddDynamic(this, &AActorTicker::CustomOnInputTouchBeginBoton);
	B->OnClicked.AddDynamic(this, &AActorTicker::ClickedMercados);
	return B;
}

// Builds the indices wall: a title, three section headings and eight screens. It reuses
// BotonTitulo and BotonLista1 to BotonLista3, but binds no sort handlers to them.
void AActorTicker::CreaIndices()
{
	// Imagen is a pointer to the texture pointer: null means a heading without an image, as for
	// the title.
	const auto Cabecera =
	    [this](const TCHAR* Texto, double X, double Z, UTexture2D* const* Imagen, const FLinearColor& Fondo, const FLinearColor& Over)
	{
		UMeshBoton* B = NuevoPlano<UMeshBoton>();
		B->TamaX = 1200;
		B->TamaY = 60;
		B->SetRelativeTransform(Cara(FVector(X, -5, Z), 3.1 / ListaDivTamX, 0.11));
		B->Texto = Texto;
		B->ColorFondo = Fondo;
		B->ColorFondoOver = Over;
		B->TipoBoton = 2;
		if (Imagen)
		{
			B->Imagen = *Imagen;
		}
		B->PonMaterial(0, 0);
		B->Pinta();
		return B;
	};
	BotonTitulo = Cabecera(TEXT("INDICES"), 4.15, 17, nullptr, Color(0, 60, 220), Color(0, 100, 150));
	const FLinearColor Negro = Color(0, 0, 0);
	// The textures are read at this point, so these fields must be filled before CreaIndices runs.
	UTexture2D* const Banderas[] = {BanderaEspana.Get(), BanderaUSA.Get(), IconoCripto.Get()};
	BotonLista1 = Cabecera(TEXT("INDICES SPAIN"), 4.18, 6, &Banderas[0], Negro, Negro);
	BotonLista2 = Cabecera(TEXT("INDICES INTERNACIONALES"), 4.15, -80, &Banderas[1], Negro, Negro);
	BotonLista3 = Cabecera(TEXT("CRIPTOMONEDAS"), 4.15, -130, &Banderas[2], Negro, Negro);
	// ISIN and market of each screen. The row number is also the slot in CreaPantallaIndice: 0 to
	// 3 lie under the first heading, 4 and 5 under the second, 6 and 7 under the third. Moving a
	// row changes its position and its image.
	static const TCHAR* const Indices[8][2] = {
	    {TEXT("ES0SI0000005"), TEXT("55")},
	    {TEXT("ES0SI0000047"), TEXT("55")},
	    {TEXT("ES0SI0000021"), TEXT("55")},
	    {TEXT("ES0SI0000013"), TEXT("55")},
	    {TEXT("DE0008469008"), TEXT("22")},
	    {TEXT("US2605661048"), TEXT("145")},
	    {TEXT("394751213801333"), TEXT("3801")},
	    {TEXT("401495613801333"), TEXT("3801")},
	};
	for (int32 Hueco = 0; Hueco < 8; ++Hueco)
	{
		CreaPantallaIndice(Indices[Hueco][0], Indices[Hueco][1], Hueco);
	}
}

// Creates one screen, fills its fields, asks for its value and adds it to Filas, where
// ActualizaValor looks for the screens that a quote belongs to.
void AActorTicker::CreaPantallaIndice(FString ISIN, FString Plaza, int32 Hueco)
{
	struct FHueco
	{
		FVector Lugar;
		UTexture2D* Imagen;
	};
	// Two columns, at Y 54 and -64. The heights fit below the headings of CreaIndices: -101, for
	// example, lies under the heading at -80.
	const FHueco Huecos[8] = {
	    {FVector(4.18, 54, -15), BanderaEspana.Get()},
	    {FVector(4.18, -64, -15), BanderaEspana.Get()},
	    {FVector(4.18, 54, -50), BanderaEspana.Get()},
	    {FVector(4.18, -64, -50), BanderaEspana.Get()},
	    {FVector(4.15, 54, -101), BanderaAlemania.Get()},
	    {FVector(4.15, -64, -101), BanderaUSA.Get()},
	    {FVector(4.15, 54, -151), IconoCripto.Get()},
	    {FVector(4.15, -64, -151), LogoEthereum.Get()},
	};
	UMeshCotizacion* Pantalla = NewObject<UMeshCotizacion>(this);
	// Copied here because ISIN is moved away further down.
	Pantalla->Datos.ISIN = ISIN;
	Pantalla->Tipo = 5;
	Pantalla->SetupAttachment(Root.Get());
	Pantalla->RegisterComponent();
	Pantalla->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Plane.Plane")));
	// Kept only when Hueco is outside 0 to 7; such a screen also stays at its default transform.
	Pantalla->Imagen = BanderaEspana.Get();
	if (Hueco >= 0 && Hueco < 8)
	{
		Pantalla->SetRelativeTransform(Cara(Huecos[Hueco].Lugar, 1.55 / ListaDivTamX, 0.4 / DivTamYGrafico));
		Pantalla->Imagen = Huecos[Hueco].Imagen;
	}
	Pantalla->TamaY = 420;
	Pantalla->IconoSi = 1;
	Pantalla->ColorFondo = ColorFondo;
	Pantalla->ColorTexto = ColorTexto;
	Pantalla->ISIN = std::move(ISIN);
	Pantalla->Plaza = std::move(Plaza);
	Pantalla->PonMaterial(0, 0);
	// Comes after ISIN and Plaza are set, so that the request can use them.
	Pantalla->PideValor();
	Filas.Add(Pantalla);
}
