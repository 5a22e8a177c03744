<?xml version="1.0" encoding="windows-1251"?>
<!-- Shows the engine's _log.xml in a browser: one line per message, errors
     red, warnings purple, senders bold, colour codes as coloured text. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="windows-1251"/>

  <xsl:template match="/log">
    <html>
      <head>
        <title>Log</title>
        <style>
          body { background: #101418; color: #d8d8d0; font: 13px monospace; }
          .stamp { color: #8090a0; }
          .sender { font-weight: bold; color: #f0f0f0; }
          .text { color: #e8e070; }
          .error { color: #ff5050; }
          .warning { color: #e070e0; }
        </style>
      </head>
      <body>
        <div class="stamp">Started <xsl:value-of select="start"/></div>
        <xsl:apply-templates select="node()[not(self::start) and not(self::stop)]"/>
        <div class="stamp">Stopped <xsl:value-of select="stop"/></div>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="text|error|warning">
    <span class="{name()}">
      <span class="sender"><xsl:value-of select="sender"/></span>: <xsl:apply-templates select="node()[not(self::sender)]"/>
    </span>
  </xsl:template>

  <xsl:template match="endl"><br/></xsl:template>
  <xsl:template match="space"><xsl:text>&#160;</xsl:text></xsl:template>

  <xsl:template match="color">
    <span>
      <xsl:attribute name="style">color: <xsl:choose>
        <xsl:when test="@value = 'lightblue'">#80c0ff</xsl:when>
        <xsl:when test="@value = 'purple'">#e070e0</xsl:when>
        <xsl:otherwise><xsl:value-of select="@value"/></xsl:otherwise>
      </xsl:choose></xsl:attribute>
      <xsl:apply-templates/>
    </span>
  </xsl:template>
</xsl:stylesheet>
