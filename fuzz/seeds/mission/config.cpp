// JAM
#include "macros.hpp"
#define X(a) class a { \
  units[]={}; }
/* class CfgPatches {} */
class CfgPatches
{
	class JAM_Magazines
	{
		units[] = {};
		weapons[] = {"JAM_M16"};
		requiredVersion = 1.85;
	};
	class Ext;
	class JAM_Weapons: JAM_Magazines {};
};
class CfgVehicles
{
	class All {};
	class Car: All { displayName="car"; };
};
