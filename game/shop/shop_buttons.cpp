/*
 * Forwards each press to one refill; prices and the points check stay in InGameBUY, so shop must
 * be set before a press.
 */
#include "game/shop/shop_buttons.h"

#include "game/shop/in_game_buy.h"

void ShopButtons::BuyAmmo() { shop->AmmoPurchase(); }
void ShopButtons::BuySpray() { shop->SprayPurchase(); }
void ShopButtons::BuyGrenade() { shop->GreandePurchase(); }

void ShopButtons::reflect(engine::TypeBuilder<ShopButtons>& t) {
  t.field("shop", &ShopButtons::shop);
  t.op("BuyAmmo", &ShopButtons::BuyAmmo);
  t.op("BuySpray", &ShopButtons::BuySpray);
  t.op("BuyGrenade", &ShopButtons::BuyGrenade);
}
